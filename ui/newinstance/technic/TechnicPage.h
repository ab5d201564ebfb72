#pragma once

#include <QModelIndex>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "TechnicModpack.h"
#include "core/QObjectPtr.h"
#include "ui/newinstance/ModpackProviderBasePage.h"

class NetJob;
class NewInstanceDialog;
class ProgressWidget;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QTextBrowser;
class QVBoxLayout;

namespace Technic {
class ListModel;
}

// The new instance page of Technic packs: a search on the platform, the chosen pack's metadata
// and, for a pack served by Solder, its builds; each choice is handed to the dialog as an
// install of one zip or of a Solder build.
class TechnicPage final : public QWidget, public ModpackProviderBasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TechnicPage)
public:
    // `dialog` hosts the page and outlives it.
    explicit TechnicPage(NewInstanceDialog *dialog, QWidget *parent = nullptr);
    ~TechnicPage() override;

    PageInfo info() const override;
    bool shouldDisplay() const override { return true; }
    void retranslate() override;

    void setSearchTerm(QString term) override;
    QString getSerachTerm() const override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void triggerSearch();
    void onSelectionChanged(QModelIndex first, QModelIndex second);
    void onSolderLoaded(QByteArray *body);
    void onVersionSelectionChanged(QString data);

protected:
    void openedImpl() override;

private:
    void suggestCurrent();
    void metadataLoaded(const QString &slug, const QByteArray &bytes);
    void showPack();
    void selectVersion();
    void showError(const QString &reason);

    NewInstanceDialog *m_dialog = nullptr;
    Technic::ListModel *m_model = nullptr;
    Technic::Modpack m_current;
    QString m_selectedVersion;
    shared_qobject_ptr<NetJob> m_pageJob;
    QTimer m_searchTimer;

    QVBoxLayout *m_verticalLayout = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    ProgressWidget *m_fetchProgress = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QListView *m_packView = nullptr;
    QTextBrowser *m_packDescription = nullptr;
    QHBoxLayout *m_horizontalLayout2 = nullptr;
    QLabel *m_versionLabel = nullptr;
    QComboBox *m_versionSelectionBox = nullptr;
};
