#pragma once
// The two multi-file import dialogs: the file list and the options for files
// that do not match the first. OK with an empty list asks for files and
// stays open; otherwise it stores the options. RunImport then reads the
// files, opens the new document through the callback and shows the log.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "files/MultiFileImport.h"

class CImportMultiFileDlg;
class CRuvo2Data;
class CSerializerList;
class QCheckBox;
class QComboBox;

using OpenImportedData = std::function<void(const CRuvo2Data& data)>;

class CImportMultiFileBaseDlg : public QDialog {
public:
    CImportMultiFileBaseDlg(const CSerializerList* formats, QWidget* parent);
    CImportMultiFileDlg* GetFileList() const { return m_files; }
    std::vector<std::string> GetPaths() const;
    void accept() override;

protected:
    QComboBox* AddCombo(const char* label, const std::vector<const char*>& items, int value, const char* name);
    QCheckBox* AddCheck(const char* label, bool value);
    // Shows the log and opens the data (when there is one); any failure of
    // the assembly is reported instead.
    static void Finish(const std::function<std::unique_ptr<CRuvo2Data>(CStringLog&)>& assemble,
                       const OpenImportedData& open, QWidget* parent);
    virtual void StoreOptions() = 0;

    const CSerializerList* m_formats;
    CImportMultiFileDlg* m_files;
    class QFormLayout* m_options;
};

class CImportMultiFileLayerDlg : public CImportMultiFileBaseDlg {
public:
    explicit CImportMultiFileLayerDlg(const CSerializerList* formats, QWidget* parent = nullptr);
    const ImportLayerOptions& GetOptions() const { return m_values; }
    void RunImport(const OpenImportedData& open);

private:
    void StoreOptions() override;
    ImportLayerOptions m_values;
    QComboBox* m_diffSize;
    QComboBox* m_diffColor;
    QCheckBox* m_setFilename;
};

class CImportMultiFilePageDlg : public CImportMultiFileBaseDlg {
public:
    explicit CImportMultiFilePageDlg(const CSerializerList* formats, QWidget* parent = nullptr);
    const ImportPageOptions& GetOptions() const { return m_values; }
    void RunImport(const OpenImportedData& open);

private:
    void StoreOptions() override;
    ImportPageOptions m_values;
    QComboBox* m_diffSize;
    QComboBox* m_diffBit;
    QComboBox* m_diffPal;
    QCheckBox* m_setFilename;
};
