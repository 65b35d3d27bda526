/*
 * Checks the accumulators that fold the values of several items into one shown value. Add runs
 * once per item; afterwards the state gives the common value, or a blank or fallback if the items
 * differ, and IsChanged tells whether an entry has to be applied. Reset must come before the same
 * state takes a new set.
 */
#include <gtest/gtest.h>

#include "controls/CMultiItemStates.h"

namespace {

TEST(MultiItemStates, AgreeingValuesShowAndOnlyChangesApply) {
    CMultiIntState same;
    for (int v : {3, 3, 3}) same.Add(v);
    EXPECT_EQ(same.GetText(), "3");
    EXPECT_FALSE(same.IsChanged(false, 3));
    EXPECT_TRUE(same.IsChanged(false, 4));
    EXPECT_FALSE(same.IsChanged(true, 0));
    EXPECT_EQ(same.GetValueOr(9), 3);

    CMultiIntState differ;
    for (int v : {3, 4, 3}) differ.Add(v);
    EXPECT_EQ(differ.GetText(), "");
    // Once the items differ, even 3 counts as a change, because the item holding 4 would still
    // need it.
    EXPECT_TRUE(differ.IsChanged(false, 3));
    EXPECT_FALSE(differ.IsChanged(true, 3));
    EXPECT_EQ(differ.GetValueOr(9), 9);
    differ.Reset();
    differ.Add(5);
    EXPECT_EQ(differ.GetText(), "5");

    CMultiComboState combo;
    for (int v : {2, 1, 2}) combo.Add(v);
    EXPECT_EQ(combo.m_value, -1);
    combo.Reset();
    combo.Add(2);
    EXPECT_EQ(combo.m_value, 2);

    CMultiStringState empty;
    empty.Add("");
    empty.Add("");
    EXPECT_TRUE(empty.m_allEqual);
    EXPECT_FALSE(empty.IsChanged(""));
    EXPECT_TRUE(empty.IsChanged("a"));
    CMultiStringState names;
    for (const char* t : {"a", "b", "a"}) names.Add(t);
    EXPECT_FALSE(names.m_allEqual);
    EXPECT_EQ(names.m_text, "");
    EXPECT_TRUE(names.IsChanged("a"));
}

}  // namespace
