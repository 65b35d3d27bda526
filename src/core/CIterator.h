#pragma once
// Forward iteration over elements the iterator does not own (the layers an
// edit applies to, the characters of a text, the floating panels).

template <class T>
class CIterator {
public:
    virtual ~CIterator() = default;
    // True while elements remain.
    virtual bool HasNext() const = 0;
    // The next element; advances. Called only while HasNext is true.
    virtual T* Next() = 0;
};
