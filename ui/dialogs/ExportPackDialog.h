#pragma once

#include <QDialog>
#include <QPointer>

#include "modindex/ModIndex.h"
#include "ui/widgets/FastFileIconProvider.h"

class FileIgnoreProxy;
class MinecraftInstance;
class QCheckBox;
class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTreeView;
class QWidget;

// Exports a game instance as a CurseForge or a Modrinth pack. The pack's details stay in the
// instance's settings and the files left out in its ignore file, both written at every close.
class ExportPackDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportPackDialog)

public:
    ExportPackDialog(MinecraftInstance *instance, QWidget *parent = nullptr,
                     ModPlatform::ResourceProvider provider = ModPlatform::ResourceProvider::MODRINTH);
    ~ExportPackDialog() override;

    void done(int result) override;
    void validate();
    QString ignoreFileName() const;

private:
    void buildForm();
    void storeSettings();
    // The chosen output with the platform's ending; empty when the player cancelled.
    QString askOutputPath(const QString &packName);

    QPointer<MinecraftInstance> m_instance;
    ModPlatform::ResourceProvider m_provider;
    FastFileIconProvider m_iconProvider;
    QFileSystemModel *m_model = nullptr;
    FileIgnoreProxy *m_proxy = nullptr;

    QLineEdit *m_name = nullptr;
    QLineEdit *m_version = nullptr;
    QLabel *m_authorLabel = nullptr;
    QLineEdit *m_author = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QPlainTextEdit *m_summary = nullptr;
    QWidget *m_recommendedMemoryWidget = nullptr;
    QCheckBox *m_recommendedMemoryCheckBox = nullptr;
    QSpinBox *m_recommendedMemory = nullptr;
    QTreeView *m_files = nullptr;
    QCheckBox *m_optionalFiles = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
