#include "capturegroup/CCaptureGroupCommandGroups.h"

#include <stdexcept>

#include "capture/CaptureArrays.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"

// ---- Add ----

bool CCaptureGroupCommandGroupAdd::Execute() {
    if (!GetGroupData()) return false;
    Redo();
    return true;
}

void CCaptureGroupCommandGroupAdd::Redo() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data) throw std::out_of_range("no group data");
    m_index = data->AddGroup();
    SelectOnly(data->GetGroups(), m_index, false);
    if (m_refresh) UpdateViews(0);
}

void CCaptureGroupCommandGroupAdd::Undo() {
    CCaptureGroupGroupData* data = GetGroupData();
    if (!data || m_index < 0 || m_index >= data->GetGroupCount()) throw std::out_of_range("the added group is gone");
    data->GetGroups().DeselectAll();
    data->GetGroups().RemoveElement(m_index, true);
    data->SetGroupNameCounter(data->GetGroupNameCounter() - 1);
    if (m_refresh) UpdateViews(0);
}
