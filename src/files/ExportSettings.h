#pragma once
// The one global export setting and the repeat-last-export menu item. The
// option records themselves (CRuvo2DataExportOption, CRuvo2DataSaveOption,
// CRuvo2DataPaletteSaveOption) live with the document data in core.
#include <string>

class CCmdUI;
class CRuvo2DataExportOption;

// "UseLastPathInFileDlg" (section "Export" of "Config\General.ini", on by
// default): the export dialog starts with the stored path.
bool GetUseLastPathInFileDlg();
void SetUseLastPathInFileDlg(bool use);
// Reads (save false) or writes the setting.
void ExchangeExportSettings(bool save);

// With enable and a stored export: enabled, with the text "前回の書き出しを
// 再実行(&R)... - " and the stored file's name; otherwise disabled with the
// plain text. option may be null (nothing exported yet).
void UpdateRepeatExportCmdUI(const CRuvo2DataExportOption* option, CCmdUI& ui, bool enable);
// The same item for any record: enabled with the file's name when exported.
void ShowRepeatExportItem(bool exported, const std::string& path, CCmdUI& ui);
