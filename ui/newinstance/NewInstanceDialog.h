#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "ui/pageframework/BasePageProvider.h"

class IconList;
class ImportPage;
class InstanceList;
class InstanceTask;
class PageContainer;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QToolButton;

// Defines a new instance: a name, a group and an icon above the pages that make instances (a
// custom version, an import, the pack browsers). The page the player works on hands over a
// ready creation task; the dialog puts the player's name, group and icon on it and gives it to
// the caller, who runs it. The dialog creates nothing itself.
class NewInstanceDialog final : public QDialog, public BasePageProvider {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewInstanceDialog)
public:
    // The pages, in the order they are listed.
    enum class Page { Custom, Import, Atl, Flame, Ftb, LegacyFtb, FtbImportApp, Modrinth, Technic };
    // Makes one page for the dialog, without a parent (the container adopts it). The maker of
    // Page::Import makes an ImportPage.
    using PageMaker = std::function<BasePage *(NewInstanceDialog *dialog)>;
    // The page browsers install how their pages are made; a page without a maker is not listed.
    static void setPageMaker(Page page, PageMaker maker);

    // `instances` and `icons` null: the application's.
    NewInstanceDialog(const QString &initialGroup, const QString &url = QString(),
                      const QMap<QString, QString> &extra_info = {}, QWidget *parent = nullptr,
                      InstanceList *instances = nullptr, IconList *icons = nullptr);
    ~NewInstanceDialog() override;

    QList<BasePage *> getPages() override;
    QString dialogTitle() override;

    void updateDialogState();

    // Called by the pages whenever their selection changes; a null task means nothing is
    // selected. The dialog takes the task over.
    void setSuggestedPack(const QString &name = QString(), InstanceTask *task = nullptr);
    void setSuggestedPack(const QString &name, QString version, InstanceTask *task = nullptr);
    // `name` is the file name the icon gets in the icons folder ("modrinth_x.png"); one that is
    // no plain file name is ignored.
    void setSuggestedIconFromFile(const QString &path, const QString &name);
    void setSuggestedIcon(const QString &key);

    // Hands the task, with the player's name, group and icon, to the caller; null when no page
    // handed one over. Call once, after acceptance.
    InstanceTask *extractTask();

    QString instName() const;
    QString instGroup() const;
    QString iconKey() const;

    PageContainer *container() const { return m_container; }

public slots:
    void accept() override;
    void reject() override;

private slots:
    void on_iconButton_clicked();
    void on_instNameTextBox_textChanged(const QString &text);
    void selectedPageChanged(BasePage *previous, BasePage *selected);

private:
    void importIconNow();
    void storeGeometry();
    void setOkEnabled(bool enabled);

    QPointer<InstanceList> m_instances;
    QPointer<IconList> m_icons;
    QToolButton *m_iconButton = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_instNameTextBox = nullptr;
    QLabel *m_groupLabel = nullptr;
    QComboBox *m_groupBox = nullptr;
    PageContainer *m_container = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    ImportPage *m_importPage = nullptr;

    std::unique_ptr<InstanceTask> m_creationTask;
    QString m_instIcon = QStringLiteral("default");
    bool m_importIcon = false;
    QString m_importIconPath;
    QString m_importIconName;
    QString m_importVersion;
    QString m_searchTerm;
};
