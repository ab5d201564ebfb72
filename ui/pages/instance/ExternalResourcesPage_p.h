#pragma once

#include <QAction>

#include "ExternalResourcesPage.h"
#include "ui/widgets/InfoFrame.h"
#include "ui/widgets/ModListView.h"
#include "ui/widgets/WideBar.h"

class QGridLayout;
class QLineEdit;

// The form of the content pages, which the concrete pages reach to place and connect its
// actions and to fill the information frame.
struct ExternalResourcesPage::Form {
    QAction *actionAddItem = nullptr;
    QAction *actionRemoveItem = nullptr;
    QAction *actionEnableItem = nullptr;
    QAction *actionDisableItem = nullptr;
    QAction *actionViewConfigs = nullptr;
    QAction *actionViewFolder = nullptr;
    QAction *actionDownloadItem = nullptr;
    QAction *actionUpdateItem = nullptr;
    QAction *actionResetItemMetadata = nullptr;
    QAction *actionVerifyItemDependencies = nullptr;
    QAction *actionExportMetadata = nullptr;
    QAction *actionChangeVersion = nullptr;
    QAction *actionViewHomepage = nullptr;
    QWidget *centralwidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    ModListView *treeView = nullptr;
    InfoFrame *frame = nullptr;
    QLineEdit *filterEdit = nullptr;
    WideBar *actionsToolbar = nullptr;

    void setupUi(ExternalResourcesPage *page);
    // The base texts; the concrete pages set their own after these.
    void retranslateUi(ExternalResourcesPage *page);
};
