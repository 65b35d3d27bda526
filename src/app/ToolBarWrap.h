#pragma once
// The size search of a tool bar whose buttons wrap into rows: for a given
// length (a floating bar resized by its border) it finds the narrowest
// wrapping that keeps the row count, or, searching by height, the wrapping
// whose height comes closest to the wanted one. Unlike the framework's own
// search, the height search also stops when the middle width wraps exactly
// as the widest wrapping, so it always ends. No Qt.
struct WrapSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const WrapSize&) const = default;
};

// What the search needs of a bar: wrap its buttons at a width (returns the
// number of rows) and measure the buttons as now wrapped.
class IToolBarWrapper {
public:
    virtual ~IToolBarWrapper() = default;
    virtual int Wrap(int width) = 0;
    virtual WrapSize Measure() = 0;
};

constexpr int kWrapUnlimited = 32767;

// Leaves the bar wrapped at the result and returns its size.
WrapSize SizeToolBarByWidth(IToolBarWrapper& bar, int length);
WrapSize SizeToolBarByHeight(IToolBarWrapper& bar, int height);
