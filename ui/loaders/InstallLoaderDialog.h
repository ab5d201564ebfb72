#pragma once

#include "ui/pageframework/BasePageProvider.h"

#include <QDialog>

class PackProfile;
class PageContainer;
class QDialogButtonBox;

// Puts one mod loader into a component list: a page per loader with its versions for the game
// version; OK writes the chosen loader version and starts the resolution.
class InstallLoaderDialog final : public QDialog, public BasePageProvider {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallLoaderDialog)

public:
    // `profile` must outlive the dialog. An empty `uid` shows the first loader's page.
    explicit InstallLoaderDialog(PackProfile *profile, const QString &uid = QString(), QWidget *parent = nullptr);
    ~InstallLoaderDialog() override;

    QList<BasePage *> getPages() override;
    QString dialogTitle() override;

    // Enables OK while `page` is a loader page with a selected version.
    void validate(BasePage *page);
    void done(int result) override;

    PageContainer *pageContainer() const { return m_container; }
    QDialogButtonBox *buttons() const { return m_buttons; }

private:
    PackProfile *m_profile;
    PageContainer *m_container;
    QDialogButtonBox *m_buttons;
};
