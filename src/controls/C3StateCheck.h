#pragma once
// A check box for pages that edit several items at once: it shows the
// common value of the items, or the indeterminate state when they differ. A
// click makes it definite (checked becomes unchecked, anything else checked);
// the indeterminate state is never reached by clicking. State 2 read back
// means that each item keeps its own value.
#include <QCheckBox>
#include <functional>

class C3StateCheck : public QCheckBox {
    Q_OBJECT
public:
    explicit C3StateCheck(QWidget* parent = nullptr);

    // Called once per item while the page fills itself: the first value is
    // shown, a later different one makes the box indeterminate.
    void MergeCheck(int value);
    // 0 unchecked, 1 checked, 2 indeterminate.
    int GetCheck() const;
    // Told after each click, in place of the parent's click notification.
    void SetNotify(std::function<void()> notify) { m_notify = std::move(notify); }

protected:
    void nextCheckState() override;

private:
    bool m_first = true;
    int m_state = 0;
    std::function<void()> m_notify;
};
