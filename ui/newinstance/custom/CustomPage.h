#pragma once

#include <QWidget>

#include <memory>

#include "ui/pageframework/BasePage.h"
#include "versions/BaseVersion.h"

class BaseVersionList;
class NewInstanceDialog;

// The first page of the new instance dialog: a plain game version from the meta-data server,
// filtered by release type, with an optional mod loader version that fits it.
class CustomPage final : public QWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomPage)
public:
    // `dialog` is not owned and outlives the page (it holds the page's container).
    explicit CustomPage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~CustomPage() override;

    PageInfo info() const override;
    bool shouldDisplay() const override { return true; }
    void retranslate() override;

    // Null while nothing is chosen.
    BaseVersion::Ptr selectedVersion() const { return m_selectedVersion; }
    BaseVersion::Ptr selectedLoaderVersion() const { return m_selectedLoaderVersion; }
    // The last loader chosen, kept when "None" is checked again.
    QString selectedLoader() const { return m_selectedLoader; }

public slots:
    void setSelectedVersion(BaseVersion::Ptr version);
    void setSelectedLoaderVersion(BaseVersion::Ptr version);
    void filterChanged();
    void loaderFilterChanged();
    void refresh();
    void loaderRefresh();

protected:
    void openedImpl() override;

private:
    struct Form;

    void suggestCurrent();
    QString loaderEmptyText() const;

    NewInstanceDialog *m_dialog;
    std::unique_ptr<Form> m_ui;
    bool m_initialised = false;
    BaseVersion::Ptr m_selectedVersion;
    BaseVersion::Ptr m_selectedLoaderVersion;
    QString m_selectedLoader;
    // The lists shown; the meta-data index holds them as well.
    std::shared_ptr<BaseVersionList> m_gameList;
    std::shared_ptr<BaseVersionList> m_loaderList;
};
