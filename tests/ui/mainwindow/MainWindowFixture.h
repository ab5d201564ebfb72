#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "app/GlobalSettingsRegistry.h"
#include "core/INISettingsObject.h"
#include "instances/InstanceImportTask.h"
#include "launch/LogModel.h"
#include "ui/newinstance/NewInstanceDialog.h"
#include "ui/instanceview/InstanceGridFixture.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowTestHost.h"
#include "ui/newinstance/ImportPage.h"

// The main window's tests: the grid's fixture with the launcher's own settings and a host over
// them. setUpSettings after setUp, makeHost once the instances are loaded.
struct MainWindowFixture : InstanceGridFixture {
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<LogModel> m_log;
    std::unique_ptr<MainWindow> m_window;

    void setUpSettings()
    {
        m_log = std::make_unique<LogModel>();
        auto settings = std::make_shared<INISettingsObject>(m_dir->filePath(QStringLiteral("launcher.cfg")));
        GlobalSettingsRegistry::registerAll(*settings, *m_log);
        m_global = settings;
    }
    void makeHost()
    {
        m_host = std::make_unique<TestHost>();
        m_host->globalSettings = m_global;
        m_host->instanceList = m_instances.get();
        m_host->iconList = m_library->icons.get();
        // Nothing listens there: the news fail at once unless a test serves them.
        m_host->feedUrl = QStringLiteral("http://127.0.0.1:9/feed.xml");
    }
    void tearDownWindow()
    {
        m_window.reset();
        m_host.reset();
        tearDown();
        m_log.reset();
    }
};

// The import page as the pack pages make it: a usable file hands a pack import, with the name
// given, to the dialog. `seen` hears of each link and of what came with it. It shows the link
// in its field under the program's own label, as the program's page does.
class PackImportPage final : public QWidget, public ImportPage {
public:
    using Seen = std::function<void(const QString &url, const QMap<QString, QString> *extraInfo)>;
    PackImportPage(NewInstanceDialog *dialog, QString name, Seen seen = {})
        : m_dialog(dialog), m_name(std::move(name)), m_seen(std::move(seen))
    {
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(QCoreApplication::translate("ImportPage", "Local file or link to a direct download:"), this);
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("modpackEdit"));
        m_field->setReadOnly(true);
        label->setBuddy(m_field);
        layout->addWidget(label);
        layout->addWidget(m_field);
        layout->addStretch();
    }
    PageInfo info() const override
    {
        return {QStringLiteral("import"), QCoreApplication::translate("ImportPage", "Import"), QIcon::fromTheme(QStringLiteral("viewfolder")), QString()};
    }
    void setUrl(const QString &url) override
    {
        m_field->setText(url);
        if (m_seen)
            m_seen(url, nullptr);
        m_dialog->setSuggestedPack(m_name, new InstanceImportTask(QUrl::fromUserInput(url, QString(), QUrl::AssumeLocalFile)));
    }
    void setExtraInfo(const QMap<QString, QString> &extraInfo) override
    {
        if (m_seen)
            m_seen(QString(), &extraInfo);
    }

private:
    NewInstanceDialog *m_dialog;
    QString m_name;
    Seen m_seen;
    QLineEdit *m_field = nullptr;
};

// Acts on the next pop-up menu once it is shown: menus are pop-ups, not modal windows.
template <typename Act>
void whenPopup(QObject *context, Act act)
{
    QTimer::singleShot(0, context, [context, act] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && menu->isVisible())
            act(menu);
        else
            whenPopup(context, act);
    });
}
