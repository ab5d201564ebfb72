#pragma once

#include <QCryptographicHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/pageframework/BasePage.h"

class BaseInstance;
class BasePageContainer;
class InstanceTask;
class ProjectDescriptionPage;
class QComboBox;
class QPushButton;

// Where an instance made from a platform modpack came from, and its update to another version:
// one picked from the platform's list, the pack at a URL, or a local pack file. The update is
// an import of the new version that replaces the instance in place. The base class keeps the
// form and the update run; the Modrinth and CurseForge pages add the platform's side. The
// generic page, for any other pack type, is never listed.
class ManagedPackPage : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManagedPackPage)

public:
    // The page for the pack type: "modrinth", "flame" (with CurseForge support), anything else
    // the generic page. None knows its instance window yet.
    static ManagedPackPage *createPage(BaseInstance *instance, const QString &managedPackType, QWidget *parent = nullptr);

    // `instance` must outlive the page; `window` may be null.
    ManagedPackPage(BaseInstance *instance, BasePageContainer *window, QWidget *parent = nullptr);
    ~ManagedPackPage() override;

    PageInfo info() const override;
    bool shouldDisplay() const override;
    void retranslate() override;

    // The window asked to close after a successful update, through what any paged window
    // offers its pages; may be null.
    void setInstanceWindow(BasePageContainer *window);

    // Empty for an unknown type.
    virtual QString displayNameOfType() const;
    // The platform's page of the pack; empty for the generic page.
    virtual QString url() const { return {}; }

    // Builds and runs the update. A set `checksum` is the digest the platform published for
    // the pack file: the import refuses a file without it (a missing algorithm included).
    void updatePack(const QUrl &url, bool trusted, const QString &versionId, const QString &versionName,
                    std::optional<std::pair<std::optional<QCryptographicHash::Algorithm>, QString>> checksum = std::nullopt);
    // True when the update ran to success.
    bool runUpdateTask(InstanceTask *task);
    void onUpdateTaskCompleted(bool success) const;

public slots:
    virtual void suggestVersion();
    virtual void update() {}
    virtual void updateFromFile() {}
    void setFailState();

protected:
    void openedImpl() override;
    virtual QString helpPageName() const { return {}; }
    virtual void parseManagedPack() {}

    QComboBox *versionsComboBox() const;
    ProjectDescriptionPage *changelogTextBrowser() const;
    QPushButton *updateButton() const;
    QPushButton *updateFromFileButton() const;

    BaseInstance *m_inst;
    bool m_loaded = false;

private:
    struct Form;

    void openChangelogLink(const QUrl &link);

    std::unique_ptr<Form> m_ui;
    BasePageContainer *m_instanceWindow = nullptr;
    // The same window as a QObject, so that a window gone meanwhile is never asked.
    QPointer<QObject> m_instanceWindowObject;
};
