#pragma once

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QItemSelection>
#include <QPixmap>

#include <memory>

#include "SkinProvider.h"
#include "accounts/MinecraftAccount.h"

class QLabel;
class SkinList;
class SkinPreview;

// The skins of one account: the library of the skins folder, the arm model and cape chosen
// for each skin, a preview, and the changes sent to the profile service.
class SkinManageDialog final : public QDialog, public SkinProvider {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkinManageDialog)
public:
    SkinManageDialog(QWidget *parent, MinecraftAccount::Ptr account);
    ~SkinManageDialog() override;

    bool eventFilter(QObject *object, QEvent *event) override;
    SkinModel *getSelectedSkin() override;
    QHash<QString, QImage> capes() override;

public slots:
    void selectionChanged(QItemSelection selected, QItemSelection deselected);
    void activated(QModelIndex index);
    void delayed_scroll(QModelIndex index);
    void on_openDirBtn_clicked();
    void on_fileBtn_clicked();
    void on_urlBtn_clicked();
    void on_userBtn_clicked();
    void accept() override;
    void on_capeCombo_currentIndexChanged(int index);
    void on_steveBtn_toggled(bool checked);
    void on_resetBtn_clicked();
    void show_context_menu(const QPoint &pos);
    void on_action_Rename_Skin_triggered(bool checked);
    void on_action_Delete_Skin_triggered(bool checked);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupCapes();
    void showSkin(SkinModel *skin);
    QImage drawCapePicture();

    MinecraftAccount::Ptr m_account;
    struct Form;
    std::unique_ptr<Form> m_ui;
    SkinList *m_list;
    QString m_selectedSkinKey;
    QHash<QString, QImage> m_capes;
    QHash<QString, int> m_capesIdx;
    SkinPreview *m_skinPreview = nullptr;
    QLabel *m_skinPreviewLabel = nullptr;
};

// The picture of a cape texture: its back scaled to 80 x 128, or with `elytra` the two wings
// side by side within 84 x 128.
QPixmap previewCape(const QImage &capeImage, bool elytra);
