/*
 * Lets a player pick, preview, import, rename, delete and upload skins, and choose the cape worn
 * with each. Selecting an item stores its key in m_selectedSkinKey, and the handlers look the
 * record up in the SkinList by that key instead of keeping a pointer. A change of cape or model
 * goes from the widget into the record, to disk through save(), and then to the preview. Imports
 * by link or player name download into a temporary file and move it to its final name only once it
 * reads as a valid skin. The constructor's order matters: list, widgets, preview, capes, then the
 * first selection, because later steps set off slots that use what earlier ones made.
 */
#include "SkinManageDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include "SkinPreview.h"
#include "accounts/AuthEndpoints.h"
#include "accounts/skins/PlayerSkinDownload.h"
#include "accounts/skins/SkinChange.h"
#include "accounts/skins/SkinList.h"
#include "ui/desktop/DesktopServices.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/SettingsObject.h"
#include "core/PackPaths.h"
#include "net/Download.h"
#include "net/NetJob.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/instanceview/ListViewDelegate.h"
#include "core/GlobalSettingKeys.h"

// The widgets the dialog's methods need after construction; layouts stay local to setupUi. The
// widgets belong to the dialog through Qt parenting, so the struct has nothing to delete.
struct SkinManageDialog::Form {
    QAction *action_Delete_Skin;
    QAction *action_Rename_Skin;
    QVBoxLayout *skinLayout;
    QGroupBox *modelBox;
    QRadioButton *steveBtn;
    QRadioButton *alexBtn;
    QGroupBox *capeBox;
    QCheckBox *elytraCB;
    QLabel *capeLabel;
    QComboBox *capeCombo;
    QLabel *capeImage;
    QListView *listView;
    QPushButton *openDirBtn;
    QPushButton *resetBtn;
    QLabel *urlLabel;
    QLineEdit *urlLine;
    QPushButton *urlBtn;
    QPushButton *userBtn;
    QPushButton *fileBtn;
    QDialogButtonBox *buttonBox;

    // Builds the widgets, sets their texts and then connects them. Object names must be set before
    // the final connectSlotsByName, which finds its senders by them.
    void setupUi(SkinManageDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("SkinManageDialog"));
        dialog->resize(968, 757);

        action_Delete_Skin = new QAction(dialog);
        action_Delete_Skin->setObjectName(QStringLiteral("action_Delete_Skin"));
        // The action sits in no widget except the short-lived context menu, so this shortcut
        // mainly labels the menu entry. Key presses in the list are handled by eventFilter.
        action_Delete_Skin->setShortcut(QKeySequence(QStringLiteral("Del")));
        action_Rename_Skin = new QAction(dialog);
        action_Rename_Skin->setObjectName(QStringLiteral("action_Rename_Skin"));
        action_Rename_Skin->setShortcut(QKeySequence(QStringLiteral("F2")));

        auto *verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        auto *mainHlLayout = new QHBoxLayout();
        mainHlLayout->setObjectName(QStringLiteral("mainHlLayout"));
        auto *selectedVLayout = new QVBoxLayout();
        selectedVLayout->setObjectName(QStringLiteral("selectedVLayout"));

        skinLayout = new QVBoxLayout();
        skinLayout->setObjectName(QStringLiteral("skinLayout"));
        selectedVLayout->addLayout(skinLayout, 2);

        modelBox = new QGroupBox(dialog);
        modelBox->setObjectName(QStringLiteral("modelBox"));
        modelBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto *horizontalLayout_2 = new QHBoxLayout(modelBox);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        steveBtn = new QRadioButton(modelBox);
        steveBtn->setObjectName(QStringLiteral("steveBtn"));
        // Checked before the slots are connected, so this initial state does not reach
        // on_steveBtn_toggled.
        steveBtn->setChecked(true);
        // Radio buttons with the same parent exclude each other, so checking this one unchecks
        // steveBtn. That is why the toggled slot of steveBtn alone covers both models.
        alexBtn = new QRadioButton(modelBox);
        alexBtn->setObjectName(QStringLiteral("alexBtn"));
        horizontalLayout_2->addWidget(steveBtn);
        horizontalLayout_2->addWidget(alexBtn);
        selectedVLayout->addWidget(modelBox, 1);

        capeBox = new QGroupBox(dialog);
        capeBox->setObjectName(QStringLiteral("capeBox"));
        auto *verticalLayout_4 = new QVBoxLayout(capeBox);
        verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
        elytraCB = new QCheckBox(capeBox);
        elytraCB->setObjectName(QStringLiteral("elytraCB"));
        capeLabel = new QLabel(capeBox);
        capeLabel->setObjectName(QStringLiteral("capeLabel"));
        capeCombo = new QComboBox(capeBox);
        capeCombo->setObjectName(QStringLiteral("capeCombo"));
        // The buddy makes the mnemonic in the label's text move the focus to the combo.
        capeLabel->setBuddy(capeCombo);
        capeImage = new QLabel(capeBox);
        capeImage->setObjectName(QStringLiteral("capeImage"));
        // drawCapePicture scales the picture itself and keeps its proportions; letting the label
        // scale would stretch it.
        capeImage->setScaledContents(false);
        capeImage->setAlignment(Qt::AlignCenter);
        verticalLayout_4->addWidget(elytraCB);
        verticalLayout_4->addWidget(capeLabel);
        verticalLayout_4->addWidget(capeCombo);
        // The picture takes the room the box grows by; the label stays on its field.
        verticalLayout_4->addWidget(capeImage, 1);
        selectedVLayout->addWidget(capeBox, 3);

        listView = new QListView(dialog);
        listView->setObjectName(QStringLiteral("listView"));
        // With this policy a right click emits customContextMenuRequested, which the constructor
        // connects to show_context_menu.
        listView->setContextMenuPolicy(Qt::CustomContextMenu);
        listView->setModelColumn(0);

        mainHlLayout->addLayout(selectedVLayout, 3);
        mainHlLayout->addWidget(listView, 8);

        auto *buttonsHLayout = new QHBoxLayout();
        buttonsHLayout->setObjectName(QStringLiteral("buttonsHLayout"));
        openDirBtn = new QPushButton(dialog);
        openDirBtn->setObjectName(QStringLiteral("openDirBtn"));
        resetBtn = new QPushButton(dialog);
        resetBtn->setObjectName(QStringLiteral("resetBtn"));
        urlLabel = new QLabel(dialog);
        urlLabel->setObjectName(QStringLiteral("urlLabel"));
        urlLine = new QLineEdit(dialog);
        urlLine->setObjectName(QStringLiteral("urlLine"));
        // The row's buttons are long in some languages; the one field of the row keeps room
        // for a whole player name and its hint, and the dialog grows instead.
        urlLine->setMinimumWidth(urlLine->fontMetrics().averageCharWidth() * 24);
        urlLabel->setBuddy(urlLine);
        urlBtn = new QPushButton(dialog);
        urlBtn->setObjectName(QStringLiteral("urlBtn"));
        userBtn = new QPushButton(dialog);
        userBtn->setObjectName(QStringLiteral("userBtn"));
        fileBtn = new QPushButton(dialog);
        fileBtn->setObjectName(QStringLiteral("fileBtn"));
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        buttonsHLayout->addWidget(openDirBtn, 0);
        buttonsHLayout->addWidget(resetBtn, 0);
        buttonsHLayout->addWidget(urlLabel, 0);
        buttonsHLayout->addWidget(urlLine, 3);
        buttonsHLayout->addWidget(urlBtn, 0);
        buttonsHLayout->addWidget(userBtn, 0);
        buttonsHLayout->addWidget(fileBtn, 0);
        buttonsHLayout->addWidget(buttonBox, 1);

        verticalLayout->addLayout(mainHlLayout);
        verticalLayout->addLayout(buttonsHLayout);

        // The line edit is the one input of both imports; the tab order follows the row.
        QWidget::setTabOrder(listView, steveBtn);
        QWidget::setTabOrder(steveBtn, alexBtn);
        QWidget::setTabOrder(alexBtn, elytraCB);
        QWidget::setTabOrder(elytraCB, capeCombo);
        QWidget::setTabOrder(capeCombo, openDirBtn);
        QWidget::setTabOrder(openDirBtn, resetBtn);
        QWidget::setTabOrder(resetBtn, urlLine);
        QWidget::setTabOrder(urlLine, urlBtn);
        QWidget::setTabOrder(urlBtn, userBtn);
        QWidget::setTabOrder(userBtn, fileBtn);
        QWidget::setTabOrder(fileBtn, buttonBox);

        // Runs after the button box exists, because it also sets the texts of the OK and Cancel
        // buttons.
        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &SkinManageDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &SkinManageDialog::reject);
        // Connects slots named on_<object name>_<signal>, such as on_urlBtn_clicked, to the child
        // of that name. Renaming an object or a slot alone breaks the link without a compile
        // error, and adding a manual connect for such a slot would make it run twice.
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(SkinManageDialog *dialog)
    {
        dialog->setWindowTitle(SkinManageDialog::tr("Skin Upload"));
        action_Delete_Skin->setText(SkinManageDialog::tr("&Delete Skin"));
        action_Delete_Skin->setToolTip(SkinManageDialog::tr("Deletes selected skin"));
        action_Rename_Skin->setText(SkinManageDialog::tr("&Rename Skin"));
        action_Rename_Skin->setToolTip(SkinManageDialog::tr("Rename selected skin"));
        modelBox->setTitle(SkinManageDialog::tr("Model"));
        steveBtn->setText(SkinManageDialog::tr("Classic"));
        alexBtn->setText(SkinManageDialog::tr("Slim"));
        capeBox->setTitle(SkinManageDialog::tr("Cape"));
        elytraCB->setText(SkinManageDialog::tr("Preview Elytra"));
        capeLabel->setText(SkinManageDialog::tr("Cape &worn:"));
        urlLabel->setText(SkinManageDialog::tr("&URL or player name:"));
        urlLine->setPlaceholderText(SkinManageDialog::tr("Link or name"));
        openDirBtn->setText(SkinManageDialog::tr("Open Folder"));
        resetBtn->setText(SkinManageDialog::tr("Reset Skin"));
        urlBtn->setText(SkinManageDialog::tr("Import URL"));
        userBtn->setText(SkinManageDialog::tr("Import user"));
        fileBtn->setText(SkinManageDialog::tr("Import File"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(SkinManageDialog::tr("Cancel"));
        buttonBox->button(QDialogButtonBox::Ok)->setText(SkinManageDialog::tr("OK"));
    }
};

namespace {

// Null when there is no application object.
QNetworkAccessManager *network()
{
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->network() : nullptr;
}

// Falls back to a relative "skins" folder when there is no application or it has no settings.
QString skinsFolderSetting()
{
    ApplicationServices *application = ApplicationServices::instance();
    if (application && application->settings())
        return application->settings()->get(GlobalSettingKeys::SkinsDir);
    return QStringLiteral("skins");
}

// A file beside the skins that the library never lists (it is not a PNG by name), into which
// an import downloads before the image is checked.
QString temporaryDownload(const QString &folder)
{
    QTemporaryFile file(FS::PathCombine(folder, QStringLiteral(".import-XXXXXX.part")));
    // The file must outlive this object, which only reserves a unique name for the download. From
    // here the caller has to move or remove it.
    file.setAutoRemove(false);
    // An empty path tells the caller that nothing could be created; both imports then skip the
    // download and end in their error message.
    if (!file.open())
        return {};
    return file.fileName();
}

QMessageBox *showCritical(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox *box = CustomMessageBox::selectable(parent, title, text, QMessageBox::Critical, QMessageBox::Ok);
    // The box frees itself when closed, so a caller must not keep the returned pointer beyond
    // that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A notice: the dialog stays usable while it is open.
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

// Blocks until the player answers, unlike showCritical. The callers that close the dialog next
// rely on this, as the message would otherwise lose its parent while still open.
void execWarning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox *box = CustomMessageBox::selectable(parent, title, text, QMessageBox::Warning, QMessageBox::Ok);
    box->exec();
    delete box;
}

}  // namespace

// Cuts the visible part out of a cape texture and enlarges it without smoothing, so the pixels
// stay sharp. The rectangles are absolute pixel positions in the texture.
QPixmap previewCape(const QImage &capeImage, bool elytra)
{
    if (elytra) {
        const QImage wing = capeImage.copy(34, 2, 12, 20);
        const QImage mirrored = wing.mirrored(true, false);
        // Room for two wings side by side with one clear column between them, and 7 clear rows
        // above and below: 12 * 2 + 1 = 25 wide and 20 + 14 = 34 high.
        QImage canvas(wing.width() * 2 + 1, wing.height() + 14, capeImage.format());
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.drawImage(0, 7, wing);
        // The mirrored wing starts at x = 13, one past the gap at column 12, and ends at column
        // 24, the last of the canvas.
        painter.drawImage(wing.width() + 1, 7, mirrored);
        // The painter has to let go of the canvas before the image is read and scaled.
        painter.end();
        // Keeping the proportions, the width is the limit here: 25 by 34 becomes 84 by 114, not
        // the full 128 high.
        return QPixmap::fromImage(canvas.scaled(84, 128, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    // 10 by 16 grows to 80 by 128, eight times in both directions, so ignoring the aspect ratio
    // distorts nothing.
    return QPixmap::fromImage(capeImage.copy(1, 1, 10, 16).scaled(80, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Sets the dialog up in an order its slots depend on: filling the cape combo and choosing the
// first skin already run handlers that read m_list, m_ui and the preview.
SkinManageDialog::SkinManageDialog(QWidget *parent, MinecraftAccount::Ptr account)
    : QDialog(parent), m_account(std::move(account)), m_ui(std::make_unique<Form>())
{
    m_list = new SkinList(this, skinsFolderSetting(), m_account);
    m_ui->setupUi(this);

    m_skinPreview = SkinPreview::create(this, palette().color(QPalette::Active, QPalette::Base));
    // Without a preview window a label takes its place, and m_skinPreview stays null. The other
    // methods test that pointer to choose between the two, so exactly one of them is in use.
    if (!m_skinPreview) {
        m_skinPreviewLabel = new QLabel(this);
        m_skinPreviewLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_skinPreviewLabel->setAlignment(Qt::AlignCenter);
    }

    setWindowModality(Qt::WindowModal);

    QListView *view = m_ui->listView;
    view->setViewMode(QListView::IconMode);
    view->setFlow(QListView::LeftToRight);
    view->setIconSize(QSize(48, 48));
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSpacing(5);
    view->setWordWrap(false);
    view->setWrapping(true);
    view->setUniformItemSizes(true);
    view->setTextElideMode(Qt::ElideRight);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets eventFilter see F2 and Delete before the view handles them.
    view->installEventFilter(this);
    view->setItemDelegate(new ListViewDelegate(this));
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    // Files can be dropped onto the list, but its items cannot be dragged out or rearranged.
    view->setDragDropMode(QAbstractItemView::DropOnly);
    view->setDefaultDropAction(Qt::CopyAction);
    view->setModel(m_list);

    connect(view, &QListView::doubleClicked, this, &SkinManageDialog::activated);
    // Must follow setModel, which gives the view a new selection model; a connection to an earlier
    // one would not report selections in this list. Setting another model later would need a new
    // connection.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SkinManageDialog::selectionChanged);
    connect(view, &QListView::customContextMenuRequested, this, &SkinManageDialog::show_context_menu);
    // Every re-read of the folder resets the list; the player's choice stays chosen.
    connect(m_list, &QAbstractItemModel::modelReset, this, [this] {
        // A reset clears the view's current item but not m_selectedSkinKey, so the key leads back
        // to the row, which may have changed. A negative row means the skin is gone and nothing is
        // chosen.
        const int row = m_list->getSkinIndex(m_selectedSkinKey);
        if (row >= 0)
            m_ui->listView->setCurrentIndex(m_list->index(row, 0));
    });
    connect(m_ui->elytraCB, &QCheckBox::stateChanged, this, [this] {
        if (m_skinPreview)
            m_skinPreview->setElytraVisible(m_ui->elytraCB->isChecked());
        // Called by hand because the combo's index has not changed, yet the cape picture must be
        // redrawn as wings or as a cape. The slot ignores its argument and reads the combo, so 0
        // does not select a row.
        on_capeCombo_currentIndexChanged(0);
    });

    // Has to run before the first selection: selectionChanged turns the skin's cape id into a
    // combo row through m_capesIdx, and an id not found there becomes row 0, "No Cape".
    setupCapes();

    view->setCurrentIndex(m_list->index(m_list->getSelectedAccountSkin(), 0));

    if (m_skinPreview)
        m_ui->skinLayout->insertWidget(0, QWidget::createWindowContainer(m_skinPreview->window(), this));
    else
        m_ui->skinLayout->insertWidget(0, m_skinPreviewLabel);
}

// Deletes the list while m_ui and the other members still exist. Left to the dialog's base class,
// which deletes the children, it would go only after those members were destroyed.
SkinManageDialog::~SkinManageDialog()
{
    // The container widget owns the window; it goes with the dialog's children, before the
    // provider it reads from.
    delete m_list;
}

// Null when the key matches no record or the record is not valid. The pointer belongs to the list,
// whose records may move on a re-read, so fetch it again after a save or a modal dialog.
SkinModel *SkinManageDialog::getSelectedSkin()
{
    SkinModel *skin = m_list->skin(m_selectedSkinKey);
    return skin && skin->isValid() ? skin : nullptr;
}

// The pictures by cape id, as setupCapes gathered them. A cape whose picture could not be had has
// no entry.
QHash<QString, QImage> SkinManageDialog::capes()
{
    return m_capes;
}

// The preview window takes the record itself; the label gets a picture scaled to its present size,
// so resizeEvent has to call this again for the label.
void SkinManageDialog::showSkin(SkinModel *skin)
{
    if (m_skinPreview) {
        m_skinPreview->updateScene(skin);
        return;
    }
    m_skinPreviewLabel->setPixmap(QPixmap::fromImage(skin->getPreview())
                                      .scaled(m_skinPreviewLabel->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

// Redraws the small cape picture and returns the unscaled texture, which the combo's slot passes
// on to the preview. "No Cape" and capes without a picture clear the label and return a null
// image.
QImage SkinManageDialog::drawCapePicture()
{
    const QString id = m_ui->capeCombo->currentData().toString();
    const QImage cape = m_capes.value(id);
    if (cape.isNull()) {
        m_ui->capeImage->clear();
    } else {
        // The picture may fill a third of the dialog in each direction. At 968 by 757 that is a
        // box of 323 by 252, in which a cape of 80 by 128 becomes about 157 by 252.
        const QSize size(qRound(width() / 3.0), qRound(height() / 3.0));
        m_ui->capeImage->setPixmap(
            previewCape(cape, m_ui->elytraCB->isChecked()).scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    return cape;
}

// Brings the preview, the cape combo and the model buttons in line with the chosen skin. An empty
// selection keeps the earlier key, so that the skin can be found again.
void SkinManageDialog::selectionChanged(QItemSelection selected, QItemSelection)
{
    if (selected.isEmpty())
        return;
    const QString key = selected.first().indexes().first().data(Qt::UserRole).toString();
    if (key.isEmpty())
        return;
    // Set before the widgets below change: their slots write to the record of this key, and with
    // the old key they would alter the skin chosen before.
    m_selectedSkinKey = key;
    SkinModel *skin = getSelectedSkin();
    if (!skin)
        return;
    showSkin(skin);
    const QString capeId = skin->getCapeId();
    // An unknown cape id selects row 0. If the row changes, on_capeCombo_currentIndexChanged runs
    // at once, inside this call.
    m_ui->capeCombo->setCurrentIndex(m_capesIdx.value(capeId, 0));
    // The combo's own slot may have replaced the record's cape id; read the model afresh.
    skin = getSelectedSkin();
    if (!skin)
        return;
    const bool classic = skin->getModel() == SkinModel::CLASSIC;
    m_ui->steveBtn->setChecked(classic);
    // Both calls are needed. Qt refuses to uncheck the checked button of an exclusive group
    // directly, so for a slim skin the line above does nothing and this one makes the switch. The
    // toggled slot then finds the model already equal and saves nothing.
    m_ui->alexBtn->setChecked(!classic);
}

// A double click chooses the skin and uploads it at once, as OK would.
void SkinManageDialog::activated(QModelIndex index)
{
    m_selectedSkinKey = index.data(Qt::UserRole).toString();
    accept();
}

void SkinManageDialog::delayed_scroll(QModelIndex index)
{
    m_ui->listView->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void SkinManageDialog::on_openDirBtn_clicked()
{
    DesktopServices::openPath(m_list->folder().absolutePath(), true);
}

void SkinManageDialog::on_fileBtn_clicked()
{
    const QString filter = QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).filterString();
    const QString path = QFileDialog::getOpenFileName(this, tr("Select Skin Texture"), QString(), filter);
    if (path.isEmpty())
        return;
    // An empty message means success; otherwise it holds the reason to show.
    const QString message = m_list->installSkin(path, QString());
    if (!message.isEmpty())
        showCritical(this, tr("Selected file is not a valid skin"), message);
}

// Reached from OK and from a double click. Uploads the chosen skin with its model and cape, and
// closes the dialog in each outcome: accepted after a successful upload, rejected when the record
// or its file is missing or the job fails.
void SkinManageDialog::accept()
{
    SkinModel *skin = m_list->skin(m_selectedSkinKey);
    if (!skin) {
        reject();
        return;
    }
    // A copy of the path, so nothing below depends on the record staying in place while the job
    // runs.
    const QString path = skin->getPath();
    if (!QFile::exists(path)) {
        execWarning(this, tr("Skin Upload"), tr("Skin file does not exist!"));
        reject();
        return;
    }

    const auto change = SkinChange::upload(m_account, path, skin->getModelString(), skin->getCapeId(), network());
    ProgressDialog progress(this);
    if (progress.execWithTask(change.get()) != QDialog::Accepted) {
        // The skin may be on the service already; saying the upload failed would send the
        // player to try again for nothing.
        execWarning(this, tr("Skin Upload"),
                    change->changed() ? tr("The skin was changed, but the account could not be refreshed.") : tr("Failed to upload skin!"));
        reject();
        return;
    }
    // The record may have moved while the job ran (the folder's re-reads); find it again.
    if (SkinModel *uploaded = m_list->skin(m_selectedSkinKey)) {
        // Read after the job, when the account's profile has been refreshed, so the record is tied
        // to the address the service now gives for this skin.
        uploaded->setURL(m_account->accountData().profile.skin.url);
        m_list->save();
    }
    // The base version closes the dialog; a plain accept() would call this override again and
    // repeat the upload.
    QDialog::accept();
}

// Runs when the player picks a cape, when selectionChanged or setupCapes moves the combo, and by
// hand from the elytra box. It therefore reads the combo's current data and not the index.
void SkinManageDialog::on_capeCombo_currentIndexChanged(int)
{
    const QImage cape = drawCapePicture();
    if (m_skinPreview)
        m_skinPreview->updateCape(cape);
    if (SkinModel *skin = getSelectedSkin()) {
        const QString id = m_ui->capeCombo->currentData().toString();
        // Programmatic changes usually bring the id the record already has; the test spares a
        // write to disk for them.
        if (skin->getCapeId() != id) {
            skin->setCapeId(id);
            // Kept on disk at once: the folder's next re-read starts from the index.
            m_list->save();
        }
        // Looks the record up again instead of using the pointer from before the save.
        showSkin(getSelectedSkin());
    }
}

// Fires for both directions: checked means classic, and unchecked means that alexBtn has been
// chosen.
void SkinManageDialog::on_steveBtn_toggled(bool checked)
{
    if (SkinModel *skin = getSelectedSkin()) {
        const SkinModel::Model model = checked ? SkinModel::CLASSIC : SkinModel::SLIM;
        if (skin->getModel() != model) {
            skin->setModel(model);
            m_list->save();
        }
        showSkin(getSelectedSkin());
    }
}

void SkinManageDialog::on_resetBtn_clicked()
{
    const auto change = SkinChange::reset(m_account, network());
    ProgressDialog progress(this);
    if (progress.execWithTask(change.get()) == QDialog::Accepted) {
        // Calls the base version on purpose, since this class's accept() would upload the selected
        // skin right after the reset.
        QDialog::accept();
        return;
    }
    execWarning(this, tr("Skin Delete"), tr("Failed to delete current skin!"));
    reject();
}

void SkinManageDialog::show_context_menu(const QPoint &pos)
{
    QMenu menu(tr("Context menu"), this);
    menu.addAction(m_ui->action_Rename_Skin);
    menu.addAction(m_ui->action_Delete_Skin);
    // Blocks until the menu closes. A chosen action emits triggered, which runs its on_action
    // slot; the actions belong to the dialog and outlive this local menu.
    menu.exec(m_ui->listView->mapToGlobal(pos));
}

// Handles F2 and Delete for the list. Returning true keeps the view from acting on the same key as
// well, for instance by starting its own edit on F2; other keys go on as usual.
bool SkinManageDialog::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_ui->listView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_F2:
            if (!m_selectedSkinKey.isEmpty())
                m_ui->listView->edit(m_ui->listView->currentIndex());
            return true;
        case Qt::Key_Delete:
            on_action_Delete_Skin_triggered(false);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(object, event);
}

void SkinManageDialog::on_action_Rename_Skin_triggered(bool)
{
    if (!m_selectedSkinKey.isEmpty())
        m_ui->listView->edit(m_ui->listView->currentIndex());
}

// Asks before deleting, with No as the default answer, and refuses the skin the account is
// wearing. Serves both the menu action and the Delete key.
void SkinManageDialog::on_action_Delete_Skin_triggered(bool)
{
    if (m_selectedSkinKey.isEmpty() || !m_list->skin(m_selectedSkinKey))
        return;
    if (m_list->getSkinIndex(m_selectedSkinKey) == m_list->getSelectedAccountSkin()) {
        execWarning(this, tr("Delete error"), tr("Can not delete skin that is in use."));
        return;
    }
    const QString name = m_list->skin(m_selectedSkinKey)->name();
    QMessageBox *box = CustomMessageBox::selectable(this, tr("Confirm Deletion"),
                                                    tr("You are about to delete \"%1\".\nAre you sure?").arg(name),
                                                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    const int answer = box->exec();
    delete box;
    if (answer != QMessageBox::Yes)
        return;
    // The second call is made only when the first reports failure. Both go by key, so they do not
    // depend on a record pointer from before the question.
    if (!m_list->deleteSkin(m_selectedSkinKey, true))
        m_list->deleteSkin(m_selectedSkinKey, false);
}

// The cape picture is sized from the dialog and the label's skin picture from the label, so both
// are drawn anew.
void SkinManageDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    drawCapePicture();
    if (!m_skinPreview) {
        if (SkinModel *skin = getSelectedSkin())
            showSkin(skin);
    }
}

// Fills the combo, m_capes and m_capesIdx from the account's capes. The first pass uses picture
// data in the profile or queues a download, and the second reads the cached files, including those
// just fetched, and adds the rows.
void SkinManageDialog::setupCapes()
{
    // Always row 0. Its empty value reads as an empty id, which stands for no cape in the record
    // too.
    m_ui->capeCombo->addItem(tr("No Cape"), QVariant());
    const QString cacheFolder = FS::PathCombine(m_list->folder().absolutePath(), QStringLiteral("capes"));
    NetJob::Ptr job(new NetJob(tr("Download capes"), network(), -1));
    bool needsDownload = false;
    const MinecraftProfile &profile = m_account->accountData().profile;

    const auto cacheFile = [&](const QString &id) {
        // The id becomes a file name, so one that could lead out of the cache folder gives an
        // empty path. Such a cape is neither stored nor fetched, but still gets its row.
        return PackPaths::isPlainFileName(id) ? FS::PathCombine(cacheFolder, id + QStringLiteral(".png")) : QString();
    };

    for (const ProfileCape &cape : profile.capes) {
        const QString path = cacheFile(cape.id);
        if (!cape.data.isEmpty()) {
            const QImage image = QImage::fromData(cape.data, "PNG");
            // The picture counts as done only when it is also in the cache. If decoding or saving
            // fails, the code below tries a download instead.
            if (!image.isNull() && !path.isEmpty() && FS::ensureFilePathExists(path) && image.save(path)) {
                m_capes[cape.id] = image;
                continue;
            }
        }
        const QUrl url = AuthEndpoints::fetchableTextureUrl(cape.url);
        // A file already in the cache is not fetched again, so a usual start needs no network and
        // shows no progress dialog.
        if (!path.isEmpty() && !QFileInfo::exists(path) && !url.isEmpty()) {
            job->addNetAction(Net::Download::makeFile(url, path));
            needsDownload = true;
        }
    }
    if (needsDownload) {
        ProgressDialog progress(this);
        // The result is not checked: a cape that failed to download simply has no file in the next
        // pass and gets a row without an icon.
        progress.execWithTask(job.get());
    }

    int row = 0;
    for (const ProfileCape &cape : profile.capes) {
        QImage image = m_capes.value(cape.id);
        const QString path = cacheFile(cape.id);
        if (image.isNull() && !path.isEmpty() && QFileInfo::exists(path)) {
            image = QImage(path);
            if (!image.isNull())
                m_capes[cape.id] = image;
        }
        const QIcon icon = image.isNull() ? QIcon() : QIcon(previewCape(image, m_ui->elytraCB->isChecked()));
        m_ui->capeCombo->addItem(icon, cape.alias, QVariant(cape.id));
        // Counted up before use, as row 0 is taken: the first cape gets 1, the second 2. A row
        // must be added for each cape, with or without a picture, or these numbers would no longer
        // match the combo.
        m_capesIdx[cape.id] = ++row;
    }
}

// Downloads a skin from a link into a temporary file and moves it into the folder under the link's
// own file name once it proves valid.
void SkinManageDialog::on_urlBtn_clicked()
{
    const QUrl url(m_ui->urlLine->text(), QUrl::TolerantMode);
    // Decoded in full, so a link ending in My%20Skin.png gives the name "My Skin.png", and the
    // check below sees the characters that will be used on disk.
    const QString fileName = url.fileName(QUrl::FullyDecoded);
    // A link must name a file, and that name alone decides where it lands.
    if (!url.isValid() || !PackPaths::isPlainFileName(fileName)) {
        showCritical(this, tr("Invalid url"), tr("Invalid url"));
        return;
    }
    const QString folder = m_list->folder().absolutePath();
    const QString download = temporaryDownload(folder);
    NetJob::Ptr job(new NetJob(tr("Download skin"), network(), -1));
    job->setAskRetry(false);
    if (!download.isEmpty()) {
        job->addNetAction(Net::Download::makeFile(url, download));
        ProgressDialog progress(this);
        progress.execWithTask(job.get());
    }

    // The temporary file exists from the start, so only its size tells whether anything arrived.
    // This decides between the two messages: received but not a skin, or not received.
    const bool downloaded = !download.isEmpty() && QFileInfo(download).size() > 0;
    if (SkinModel(download).isValid()) {
        // A name without a suffix gets one: "hero" becomes "hero.png", while "hero.png" stays as
        // it is.
        const QString name = QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".png") : fileName;
        const QString target = getUniqueFile(folder, name);
        if (!target.isEmpty() && FS::move(download, target)) {
            m_ui->urlLine->clear();
            return;
        }
    }
    // Reached on failure only. The file was created without automatic removal, so it would
    // otherwise stay in the skins folder.
    QFile::remove(download);
    if (downloaded)
        showCritical(this, tr("URL is not a valid skin"), tr("Skin images must be 64x64 or 64x32 pixel PNG files."));
    else
        showCritical(this, tr("URL is not a valid skin"), tr("Unable to download the skin: '%1'.").arg(m_ui->urlLine->text()));
}

// Fetches the skin of a named player and stores it as <name>.png. Unlike the link import, a second
// import of the same name replaces the earlier file.
void SkinManageDialog::on_userBtn_clicked()
{
    const QString user = m_ui->urlLine->text();
    // The typed name becomes part of a path, so anything but a plain file name is ignored.
    if (!PackPaths::isPlainFileName(user))
        return;

    const QString folder = m_list->folder().absolutePath();
    const QString path = FS::PathCombine(folder, user + QStringLiteral(".png"));
    const QString download = temporaryDownload(folder);

    // Made even when there is no temporary file, because profile() and problem() are read below in
    // either case. It runs only when it has somewhere to write.
    const auto job = PlayerSkinDownload::make(user, download, network());
    if (!download.isEmpty()) {
        ProgressDialog progress(this);
        progress.execWithTask(job.get());
    }
    const MinecraftProfile &mcProfile = job->profile();

    SkinModel fetched(download);
    // The image on disk decides, not the job's result; a download that failed or brought something
    // else ends in the message below.
    if (fetched.isValid()) {
        // Only a good image replaces the stored skin of that name.
        QFile::remove(path);
        if (FS::move(download, path)) {
            SkinModel record(path);
            m_ui->urlLine->clear();
            // The comparison ignores case, so "slim" and "SLIM" both give the slim model; any
            // other variant counts as classic.
            record.setModel(mcProfile.skin.variant.toUpper() == QLatin1String("SLIM") ? SkinModel::SLIM : SkinModel::CLASSIC);
            record.setURL(mcProfile.skin.url);
            // The fetched player's cape is kept only if this account has it with a picture;
            // otherwise the record's own cape id stays.
            if (m_capes.contains(mcProfile.cape))
                record.setCapeId(mcProfile.cape);
            m_list->updateSkin(&record);
            return;
        }
    }
    QFile::remove(download);
    // Empty when the job itself had nothing to report, for example when the file arrived but is no
    // valid skin; the general reason then fills the message.
    QString failReason = job->problem();
    if (failReason.isEmpty())
        failReason = tr("the skin is invalid");
    showCritical(this, tr("Username not found"), tr("Unable to find the skin for '%1'\n because: %2.").arg(user, failReason));
}
