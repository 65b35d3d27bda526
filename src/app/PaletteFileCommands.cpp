/*
 * Connects a chosen palette path with the formats, the recent list and the undo commands. Opening
 * goes through the injected runner as an undo command, so this class does not change the
 * document's palettes itself. Saving looks up a format by path and writes directly, without a
 * command. The recent list gains a path only after the operation succeeded.
 */
#include "app/PaletteFileCommands.h"

#include "core/CRuvo2Data.h"
#include "core/CSerializer.h"
#include "core/CSerializerList.h"
#include "files/CFileHistory.h"
#include "palette/IPaletteFileReader.h"
#include "palette/IPaletteFileWriter.h"
#include "platform/Host.h"
#include "undo/CUndoRedoPaletteOpen.h"

// The formats and the history are kept as references and must outlive this object.
CPaletteFileCommands::CPaletteFileCommands(const CSerializerList& formats, CFileHistory& history, Runner run)
    : m_formats(formats), m_history(history), m_run(std::move(run)) {}

bool CPaletteFileCommands::OpenFile(const std::string& path, bool add) {
    // Removed before the attempt, so a file that can no longer be opened also drops out of the
    // recent list.
    m_history.Remove(path);
    std::unique_ptr<CUndoRedoCommand> command;
    if (add)
        command = std::make_unique<CUndoRedoPaletteOpenAdd>(path);
    else
        command = std::make_unique<CUndoRedoPaletteOpen>(path);
    if (!m_run(std::move(command))) return false;
    m_history.Add(path);
    return true;
}

bool CPaletteFileCommands::OpenRecent(int index) {
    if (index < 0 || index >= m_history.GetCount()) return false;
    return OpenFile(m_history.GetAt(index), false);
}

bool CPaletteFileCommands::OpenRegistered(const std::string& path) {
    return m_run(std::make_unique<CUndoRedoPaletteOpen>(path));
}

bool CPaletteFileCommands::OpenDropped(const std::vector<std::string>& paths) {
    if (paths.empty() || paths.front().empty()) return false;
    const std::string& path = paths.front();
    // The cast gives null both when no format was found and when the one found does not read
    // palettes, so one message covers both cases.
    if (!dynamic_cast<IPaletteFileReader*>(m_formats.FindByPath(path, CSerializer::kCapsRead))) {
        AfxMessageBox("この形式には対応していません。\n\n" + path, MB_OK | MB_ICONERROR);
        return false;
    }
    return OpenFile(path, false);
}

bool CPaletteFileCommands::SaveAs(CRuvo2Data& data, const std::string& path) {
    // This lookup does not ask for a palette writer, which is why the interface is checked
    // separately below.
    CSerializer* format = m_formats.FindByPath(path, CSerializer::kCapsWrite);
    if (!format) {
        const std::string extension = GetExtensionOfPath(path);
        if (extension.empty())
            AfxMessageBox("拡張子が無いため、パレット形式を判別出来ません。\n保存を中止します。\n\n" + path,
                          MB_OK | MB_ICONERROR);
        else
            AfxMessageBox(
                "拡張子「." + extension + "」のパレット形式には対応していません。\n保存を中止します。\n\n" + path,
                MB_OK | MB_ICONERROR);
        return false;
    }
    auto* writer = dynamic_cast<IPaletteFileWriter*>(format);
    if (!writer) {
        AfxMessageBox("保存インターフェースの取得に失敗", MB_OK | MB_ICONERROR);
        return false;
    }
    // The question appears only when something would be lost: at least two palettes and a format
    // without kSaveAllPalettes. Any answer but yes leaves the file unwritten.
    if (data.GetPaletteCount() >= 2 && !(writer->GetSaveFeatures() & IPaletteFileWriter::kSaveAllPalettes) &&
        AfxMessageBox(
            "この形式では一部の情報を保存する事が出来ません。\n\n　　・パレットは編集パレットのみ保存されます。"
            "\n\n\n保存しますか？",
            MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // On failure the format reports its own error, and neither the status text nor the recent list
    // changes.
    if (!writer->Write(path, data)) {
        format->ShowError(path);
        return false;
    }
    Host().SetStatusText("保存しました - " + path);
    m_history.Add(path);
    return true;
}
