#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include "modplatform/ExportToModList.h"

class Mod;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTextEdit;

// Turns a list of mods into text in one of the fixed formats or from the player's own line
// template, shows it, and copies it or saves it to a file.
class ExportToModListDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportToModListDialog)

public:
    // The mods are not owned and must outlive the dialog.
    ExportToModListDialog(QString name, QList<Mod *> mods, QWidget *parent = nullptr);
    ~ExportToModListDialog() override = default;

    void done(int result) override;
    // The template that stands for each fixed format; no entry for the custom one.
    static const QHash<int, QString> exampleLines;
    QString extension() const;

public slots:
    void formatChanged(int index);
    void triggerImp();
    void trigger(int) { triggerImp(); }
    void addExtra(ExportToModList::OptionalData option);

private:
    void buildForm();
    void enableCustom(bool enabled);
    void templateChanged();

    QList<Mod *> m_mods;
    bool m_templateEdited = false;
    QString m_name;
    int m_format = ExportToModList::HtmlList;

    QComboBox *m_formatComboBox = nullptr;
    QGroupBox *m_templateGroup = nullptr;
    QTextEdit *m_templateText = nullptr;
    QCheckBox *m_versionCheckBox = nullptr;
    QCheckBox *m_authorsCheckBox = nullptr;
    QCheckBox *m_urlCheckBox = nullptr;
    QCheckBox *m_filenameCheckBox = nullptr;
    QPushButton *m_versionButton = nullptr;
    QPushButton *m_authorsButton = nullptr;
    QPushButton *m_urlButton = nullptr;
    QPushButton *m_filenameButton = nullptr;
    QPlainTextEdit *m_finalText = nullptr;
    QTextBrowser *m_resultText = nullptr;
    QPushButton *m_copyButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
