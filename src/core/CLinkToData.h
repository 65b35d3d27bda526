#pragma once
// A link from one document element to another by the element's number (a
// page to its palette, a capture part to its source page, layer and palette),
// with the index where it was last found so that resolving is usually free.

// What a link needs of an array of numbered elements; the owning element
// arrays implement it.
class ILinkTarget {
public:
    virtual ~ILinkTarget() = default;
    virtual int GetLinkCount() const = 0;
    // The number of the element at a valid index.
    virtual int GetLinkNumber(int index) const = 0;
    // Index of the element with the number; -1 when there is none.
    virtual int FindLinkIndex(int number) = 0;
};

class CLinkToData {
public:
    CLinkToData() = default;
    CLinkToData(int number, int index) : m_number(number), m_index(index) {}
    CLinkToData(const CLinkToData&) = default;
    CLinkToData& operator=(const CLinkToData&) = default;
    virtual ~CLinkToData() = default;

    // Equal when both the number and the cached index are equal.
    bool operator==(const CLinkToData& o) const { return m_number == o.m_number && m_index == o.m_index; }
    bool operator!=(const CLinkToData& o) const { return !(*this == o); }

    // True when the linked element is in the array; the cached index then
    // says where (else it is -1).
    bool Resolve(ILinkTarget& array);

    int GetNumber() const { return m_number; }
    int GetIndex() const { return m_index; }
    void SetNumber(int number) { m_number = number; }
    void SetIndex(int index) { m_index = index; }
    void Set(int number, int index) {
        m_number = number;
        m_index = index;
    }
    bool IsLinked() const { return m_number != -1; }

private:
    int m_number = -1;
    int m_index = -1;
};
