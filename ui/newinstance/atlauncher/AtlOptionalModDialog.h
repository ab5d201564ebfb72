#pragma once

#include <QDialog>
#include <QList>

#include "modplatform/atlauncher/ATLPackManifest.h"

class AtlOptionalModListModel;
class ModListView;
class QGridLayout;
class QPushButton;

// Lets the player pick the optional mods of an ATLauncher pack version before it installs.
class AtlOptionalModDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AtlOptionalModDialog)
public:
    AtlOptionalModDialog(QWidget *parent, const ATLauncher::PackVersion &version, QList<ATLauncher::VersionMod> mods);
    ~AtlOptionalModDialog() override;

    // The names of the checked mods, in list order.
    QList<QString> getResult() const;

    // Asks for a share code and loads its selection.
    void useShareCode();

private:
    void retranslate();

    AtlOptionalModListModel *m_listModel = nullptr;
    QGridLayout *m_gridLayout = nullptr;
    ModListView *m_treeView = nullptr;
    QPushButton *m_shareCodeButton = nullptr;
    QPushButton *m_selectRecommendedButton = nullptr;
    QPushButton *m_clearAllButton = nullptr;
    QPushButton *m_installButton = nullptr;
};
