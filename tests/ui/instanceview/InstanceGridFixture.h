#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "core/GlobalSettingKeys.h"
#include "instances/InstanceList.h"
#include "instances/TestInstanceFixtures.h"
#include "ui/dialogs/IconLibraryFixture.h"
#include "ui/instanceview/InstanceProxyModel.h"
#include "ui/instanceview/InstanceView.h"
#include "ui/instanceview/ListViewDelegate.h"

// The instance grid as the main window builds it: a real instance list in a temporary folder,
// the sort proxy over it, the grid with the tile delegate; the icons are the program's own.
struct InstanceGridFixture {
    std::unique_ptr<IconLibraryFixture> m_library;
    std::unique_ptr<QTemporaryDir> m_dir;
    SettingsObjectPtr m_global;
    std::unique_ptr<InstanceList> m_instances;
    std::unique_ptr<InstanceProxyModel> m_proxy;
    std::unique_ptr<InstanceView> m_view;

    QString instDir() const { return m_dir->filePath(QStringLiteral("instances")); }

    static void setUpOnce()
    {
        QStandardPaths::setTestModeEnabled(true);
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
    }

    void setUp()
    {
        m_library = std::make_unique<IconLibraryFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(instDir());
        m_global = TestInstances::makeGlobalSettings(m_dir->filePath(QStringLiteral("global.cfg")));
        m_global->registerSetting(GlobalSettingKeys::InstSortMode);
    }

    void tearDown()
    {
        m_view.reset();
        m_proxy.reset();
        m_instances.reset();
        m_global.reset();
        m_dir.reset();
        m_library.reset();
    }

    // The instance folders must be written; loads them and sorts them through the proxy.
    void loadInstances()
    {
        m_instances = std::make_unique<InstanceList>(m_global, instDir());
        m_instances->loadList();
        m_proxy = std::make_unique<InstanceProxyModel>(nullptr, m_library->icons.get(), m_global);
        m_proxy->setSourceModel(m_instances.get());
        m_proxy->sort(0, Qt::AscendingOrder);
    }

    // Shows the grid over `model` (null: the proxy) at the size, single selection; `prepare`
    // runs before the first layout.
    bool showGrid(QAbstractItemModel *model, int width, int height, const std::function<void(InstanceView *)> &prepare = {})
    {
        m_view = std::make_unique<InstanceView>();
        m_view->setSelectionMode(QAbstractItemView::SingleSelection);
        m_view->setItemDelegate(new ListViewDelegate(m_view.get()));
        m_view->setModel(model ? model : m_proxy.get());
        if (prepare)
            prepare(m_view.get());
        m_view->resize(width, height);
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }
};
