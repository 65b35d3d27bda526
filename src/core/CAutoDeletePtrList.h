#pragma once
// A list that owns its elements: they are deleted (through their virtual
// destructors) with the list or by DeleteAll. T may be given as the element
// type or as its pointer type.
#include <list>
#include <memory>
#include <type_traits>

template <class T>
class CAutoDeletePtrList {
public:
    using Element = std::remove_pointer_t<T>;
    using Storage = std::list<std::unique_ptr<Element>>;

    CAutoDeletePtrList() = default;
    CAutoDeletePtrList(CAutoDeletePtrList&&) noexcept = default;
    CAutoDeletePtrList& operator=(CAutoDeletePtrList&&) noexcept = default;
    virtual ~CAutoDeletePtrList() = default;

    Element* AddTail(std::unique_ptr<Element> element) { return m_list.emplace_back(std::move(element)).get(); }
    Element* AddHead(std::unique_ptr<Element> element) { return m_list.emplace_front(std::move(element)).get(); }
    // Gives the first element back to the caller; null when empty.
    std::unique_ptr<Element> RemoveHead() {
        if (m_list.empty()) return nullptr;
        auto element = std::move(m_list.front());
        m_list.pop_front();
        return element;
    }
    void DeleteAll() { m_list.clear(); }

    size_t GetCount() const { return m_list.size(); }
    bool IsEmpty() const { return m_list.empty(); }
    Element* GetHead() const { return m_list.empty() ? nullptr : m_list.front().get(); }
    Element* GetTail() const { return m_list.empty() ? nullptr : m_list.back().get(); }

    typename Storage::iterator begin() { return m_list.begin(); }
    typename Storage::iterator end() { return m_list.end(); }
    typename Storage::const_iterator begin() const { return m_list.begin(); }
    typename Storage::const_iterator end() const { return m_list.end(); }

private:
    Storage m_list;
};
