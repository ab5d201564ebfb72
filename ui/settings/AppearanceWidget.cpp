/*
 * Builds and runs the page that picks themes and previews them. A pick in one of the three theme
 * boxes goes through its apply function, which stores the id and then brings the preview up to
 * date, while the font, opacity and scaling boxes change nothing in the settings until
 * applySettings() runs. The constructor builds the form, fills it from the settings and the theme
 * manager, and connects the signals last, so that filling does not count as picking. Settings and
 * theme manager are looked up at the time of use and may be null, in which case the step that
 * needs them is skipped.
 */
#include "AppearanceWidget.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFontComboBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/InterfaceServices.h"
#include "ui/desktop/DesktopServices.h"
#include "ui/themes/CatPack.h"
#include "ui/themes/ITheme.h"
#include "ui/themes/IconTheme.h"
#include "ui/themes/ThemeManager.h"

namespace Key = GlobalSettingKeys;

namespace {

// Null when there is no ApplicationServices instance; callers test the result before using it.
std::shared_ptr<SettingsObject> globalSettings()
{
    auto *app = ApplicationServices::instance();
    return app ? app->settings() : nullptr;
}

// Looked up again on each call and not kept, so a caller must be ready for null here as well.
ThemeManager *themes()
{
    auto *services = InterfaceServices::instance();
    return services ? services->themeManager() : nullptr;
}

// A list icon over a picture file that is read only when a row with it is drawn, at the size
// drawn. An icon made from the file name reads every picture at once to learn its sizes, which
// made a list of large cat pictures slow to open.
class PictureIconEngine final : public QIconEngine {
public:
    // Takes the path alone and does not touch the file, so filling a long list costs no picture
    // reads.
    explicit PictureIconEngine(QString path) : m_path(std::move(path)) {}

    // Mode and state are passed on but pixmap() ignores them, so a disabled or selected row shows
    // the same picture as a normal one.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (m_pixmap.isNull() || m_pixmap.size() != size) {
            QImageReader reader(m_path);
            // The size normally comes from the file's header, before the pixels are decoded. With
            // it the reader can scale while decoding: a 1000x500 picture asked for at 64x64 is
            // read as 64x32. If the format can't tell its size up front, no scaled size is set and
            // the picture is read at its full size.
            const QSize full = reader.size();
            if (full.isValid())
                reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
            // A file that can't be read gives a null image and so a null pixmap, which draws as
            // nothing.
            m_pixmap = QPixmap::fromImage(reader.read());
        }
        return m_pixmap;
    }
    // The copy gets the path but not the loaded pixmap, so it reads the file for itself when first
    // drawn. The caller owns the returned engine.
    QIconEngine *clone() const override { return new PictureIconEngine(m_path); }

private:
    QString m_path;
    QPixmap m_pixmap;
};

// An empty path gives a null icon rather than an engine with nothing to read. The QIcon takes
// ownership of the engine.
QIcon pictureIcon(const QString &path)
{
    return path.isEmpty() ? QIcon() : QIcon(new PictureIconEngine(path));
}

// The theme's "settings" picture in its scalable folder; null when it has none.
QIcon themeSettingsIcon(const QString &themePath)
{
    const QDir scalable(themePath + QStringLiteral("/scalable"));
    // Sorting by name makes the choice the same on each run: with settings.png and settings.svg
    // both present, the png is taken. A missing folder simply gives an empty list.
    const QStringList found = scalable.entryList({QStringLiteral("settings.*")}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QIcon() : pictureIcon(scalable.filePath(found.first()));
}

// Theme icon names for the preview row. The position in this array is the position in Form::icons,
// and loops over the buttons index this array too, so both must keep the same length of 10.
const std::array<const char *, 10> previewIcons{"new", "centralmods", "viewfolder", "launch", "copy",
                                                 "export", "delete", "about", "settings", "cat"};

}  // namespace

// Pointers to the page's widgets, filled in by setupUi(). The widgets belong to their Qt parents,
// so destroying the Form deletes none of them.
struct AppearanceWidget::Form {
    QGroupBox *themingBox;
    QLabel *widgetStyleLabel;
    QComboBox *widgetStyleComboBox;
    QPushButton *widgetStyleFolder;
    QLabel *iconsLabel;
    QComboBox *iconsComboBox;
    QPushButton *iconsFolder;
    QLabel *catPackLabel;
    QComboBox *catPackComboBox;
    QPushButton *catPackFolder;
    QPushButton *reloadThemesButton;
    QGroupBox *settingsBox;
    QLabel *consoleFontLabel;
    QFontComboBox *consoleFont;
    QSpinBox *fontSizeBox;
    QLabel *catOpacityLabel;
    QSlider *catOpacitySlider;
    QLabel *transparentLabel;
    QLabel *opaqueLabel;
    QLabel *catFitLabel;
    QComboBox *catFitComboBox;
    QGroupBox *previewBox;
    QPushButton *catPreview;
    std::array<QPushButton *, 10> icons;
    QTextEdit *consolePreview;

    // Creates a child widget with an object name, by which style sheets and findChild() can reach
    // it.
    template <typename W>
    static W *make(QWidget *parent, const QString &name)
    {
        auto *widget = new W(parent);
        widget->setObjectName(name);
        return widget;
    }

    // Creates the widgets and lays them out in three boxes from top to bottom: themes, settings
    // and preview. It must run once, before anything else touches the Form.
    void setupUi(AppearanceWidget *widget)
    {
        widget->setObjectName(QStringLiteral("AppearanceWidget"));
        widget->resize(600, 583);
        widget->setMinimumWidth(300);
        auto *column = new QVBoxLayout(widget);
        column->setObjectName(QStringLiteral("verticalLayout"));

        themingBox = make<QGroupBox>(widget, QStringLiteral("themingBox"));
        auto *grid = new QGridLayout(themingBox);
        // Lays out one row of label, list and folder button. The pointers come in by reference, so
        // the lambda fills the Form's own members. Grid column 1 is left empty in these rows. The
        // buddy link lets a label's mnemonic, such as the one in "&Icons:", move the focus to the
        // list.
        const auto themeRow = [&](int row, QLabel *&label, const char *labelName, QComboBox *&combo, const char *comboName, QPushButton *&folder,
                                  const char *folderName) {
            label = make<QLabel>(themingBox, QString::fromLatin1(labelName));
            combo = make<QComboBox>(themingBox, QString::fromLatin1(comboName));
            combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            folder = make<QPushButton>(themingBox, QString::fromLatin1(folderName));
            label->setBuddy(combo);
            grid->addWidget(label, row, 0);
            grid->addWidget(combo, row, 2);
            grid->addWidget(folder, row, 3);
        };
        themeRow(0, widgetStyleLabel, "widgetStyleLabel", widgetStyleComboBox, "widgetStyleComboBox", widgetStyleFolder, "widgetStyleFolder");
        themeRow(1, iconsLabel, "iconsLabel", iconsComboBox, "iconsComboBox", iconsFolder, "iconsFolder");
        themeRow(2, catPackLabel, "catPackLabel", catPackComboBox, "catPackComboBox", catPackFolder, "catPackFolder");
        reloadThemesButton = make<QPushButton>(themingBox, QStringLiteral("reloadThemesButton"));
        grid->addWidget(reloadThemesButton, 3, 2);
        column->addWidget(themingBox);

        settingsBox = make<QGroupBox>(widget, QStringLiteral("settingsBox"));
        auto *settings = new QVBoxLayout(settingsBox);
        auto *fontRow = new QHBoxLayout();
        consoleFontLabel = make<QLabel>(settingsBox, QStringLiteral("consoleFontLabel"));
        consoleFont = make<QFontComboBox>(settingsBox, QStringLiteral("consoleFont"));
        fontSizeBox = make<QSpinBox>(settingsBox, QStringLiteral("fontSizeBox"));
        // The box clamps to this range, so a stored size of 20 is shown as 16, and the next
        // applySettings() stores 16.
        fontSizeBox->setRange(5, 16);
        fontSizeBox->setValue(11);
        consoleFontLabel->setBuddy(consoleFont);
        fontRow->addWidget(consoleFontLabel);
        fontRow->addWidget(consoleFont);
        fontRow->addWidget(fontSizeBox);
        fontRow->addStretch(1);
        settings->addLayout(fontRow);
        catOpacityLabel = make<QLabel>(settingsBox, QStringLiteral("catOpacityLabel"));
        settings->addWidget(catOpacityLabel);
        auto *opacityBlock = make<QWidget>(settingsBox, QStringLiteral("catOpacityBlock"));
        opacityBlock->setMaximumWidth(300);
        auto *opacityGrid = new QGridLayout(opacityBlock);
        opacityGrid->setContentsMargins(0, 0, 0, 0);
        catOpacitySlider = make<QSlider>(opacityBlock, QStringLiteral("catOpacitySlider"));
        catOpacitySlider->setOrientation(Qt::Horizontal);
        // A percentage; updateCatPreview() divides it by 100 for the opacity effect.
        catOpacitySlider->setRange(0, 100);
        transparentLabel = make<QLabel>(opacityBlock, QStringLiteral("transparentLabel"));
        transparentLabel->setEnabled(false);
        opaqueLabel = make<QLabel>(opacityBlock, QStringLiteral("opaqueLabel"));
        opaqueLabel->setEnabled(false);
        // The slider spans both columns, which puts the two labels of the next row under its ends.
        opacityGrid->addWidget(catOpacitySlider, 0, 0, 1, 2);
        opacityGrid->addWidget(transparentLabel, 1, 0, Qt::AlignLeft);
        opacityGrid->addWidget(opaqueLabel, 1, 1, Qt::AlignRight);
        catOpacityLabel->setBuddy(catOpacitySlider);
        settings->addWidget(opacityBlock);
        catFitLabel = make<QLabel>(settingsBox, QStringLiteral("catFitLabel"));
        catFitComboBox = make<QComboBox>(settingsBox, QStringLiteral("catFitComboBox"));
        // Three blank rows for retranslateUi() to name, since setItemText() has no effect on a row
        // that doesn't exist. Their order, fit, fill, stretch, is what applySettings() and
        // loadSettings() translate to and from the stored words.
        catFitComboBox->addItems({QString(), QString(), QString()});
        catFitComboBox->setCurrentIndex(0);
        catFitComboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        catFitLabel->setBuddy(catFitComboBox);
        settings->addWidget(catFitLabel);
        settings->addWidget(catFitComboBox);
        column->addWidget(settingsBox);

        previewBox = make<QGroupBox>(widget, QStringLiteral("previewBox"));
        auto *preview = new QHBoxLayout(previewBox);
        catPreview = make<QPushButton>(previewBox, QStringLiteral("catPreview"));
        // A flat button without focus serves as a plain picture frame here; nothing is connected
        // to its click.
        catPreview->setFlat(true);
        catPreview->setFocusPolicy(Qt::NoFocus);
        catPreview->setIconSize(QSize(64, 128));
        preview->addWidget(catPreview);
        auto *right = new QVBoxLayout();
        auto *iconRow = new QHBoxLayout();
        for (size_t i = 0; i < icons.size(); ++i) {
            // Object names count from 1 while the array counts from 0, so icons[0] is "icon1" and
            // icons[9] is "icon10".
            icons[i] = make<QPushButton>(previewBox, QStringLiteral("icon%1").arg(i + 1));
            icons[i]->setFlat(true);
            iconRow->addWidget(icons[i]);
        }
        iconRow->addStretch(1);
        right->addLayout(iconRow);
        consolePreview = make<QTextEdit>(previewBox, QStringLiteral("consolePreview"));
        consolePreview->setUndoRedoEnabled(false);
        consolePreview->setReadOnly(true);
        // Set after setReadOnly(), which chooses interaction flags of its own and would overwrite
        // these. The text can then be selected and copied with the keyboard as well as the mouse.
        consolePreview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        right->addWidget(consolePreview);
        preview->addLayout(right, 1);
        column->addWidget(previewBox, 1);

        // Each call puts its second widget right after its first, so the chain has to be built
        // from front to back. A new control needs its own link here, or it falls outside this
        // order.
        QWidget::setTabOrder(widgetStyleComboBox, widgetStyleFolder);
        QWidget::setTabOrder(widgetStyleFolder, iconsComboBox);
        QWidget::setTabOrder(iconsComboBox, iconsFolder);
        QWidget::setTabOrder(iconsFolder, catPackComboBox);
        QWidget::setTabOrder(catPackComboBox, catPackFolder);
        QWidget::setTabOrder(catPackFolder, reloadThemesButton);
        QWidget::setTabOrder(reloadThemesButton, consoleFont);
        QWidget::setTabOrder(consoleFont, fontSizeBox);
        QWidget::setTabOrder(fontSizeBox, catFitComboBox);
        QWidget::setTabOrder(catFitComboBox, catOpacitySlider);
        QWidget::setTabOrder(catOpacitySlider, consolePreview);
        // Comes last because it writes to widgets from all three boxes and to the three rows of
        // the scaling list.
        retranslateUi();
    }

    // Sets the texts again without touching selections or stored values, so it can be repeated
    // after a language change. The strings are looked up in the AppearanceWidget context, because
    // Form has no tr() of its own.
    void retranslateUi()
    {
        widgetStyleLabel->setText(AppearanceWidget::tr("Theme:"));
        iconsLabel->setText(AppearanceWidget::tr("&Icons:"));
        catPackLabel->setText(AppearanceWidget::tr("&Cat Pack:"));
        for (QPushButton *folder : {widgetStyleFolder, iconsFolder, catPackFolder})
            folder->setText(AppearanceWidget::tr("Open Folder"));
        widgetStyleFolder->setToolTip(AppearanceWidget::tr("View widget themes folder."));
        iconsFolder->setToolTip(AppearanceWidget::tr("View icon themes folder."));
        catPackFolder->setToolTip(AppearanceWidget::tr("View cat packs folder."));
        reloadThemesButton->setText(AppearanceWidget::tr("Reload All"));
        consoleFontLabel->setText(AppearanceWidget::tr("Console Font:"));
        catOpacityLabel->setText(AppearanceWidget::tr("Cat Opacity"));
        transparentLabel->setText(AppearanceWidget::tr("Transparent"));
        opaqueLabel->setText(AppearanceWidget::tr("Opaque"));
        catFitLabel->setText(AppearanceWidget::tr("Cat Scaling"));
        catFitComboBox->setItemText(0, AppearanceWidget::tr("Fit"));
        catFitComboBox->setItemText(1, AppearanceWidget::tr("Fill"));
        catFitComboBox->setItemText(2, AppearanceWidget::tr("Stretch"));
        previewBox->setTitle(AppearanceWidget::tr("Preview"));
        catPreview->setAccessibleName(AppearanceWidget::tr("Background cat preview"));
        for (size_t i = 0; i < icons.size(); ++i)
            icons[i]->setAccessibleName(AppearanceWidget::tr("Icon preview: %1").arg(QString::fromLatin1(previewIcons[i])));
    }
};

AppearanceWidget::AppearanceWidget(bool simple, QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>()), m_simpleLayout(simple)
{
    m_ui->setupUi(this);
    Form &f = *m_ui;
    // updateCatPreview() finds this effect again through graphicsEffect() to set the opacity. The
    // button owns it from here on.
    f.catPreview->setGraphicsEffect(new QGraphicsOpacityEffect(this));
    // Taken while the preview is still empty, so it holds the plain format. updateConsolePreview()
    // puts the chosen font into it and copies it for each line.
    m_defaultFormat = f.consolePreview->currentCharFormat();

    // The simple layout skips loadSettings(): the boxes that function fills are hidden, and their
    // values stay at what setupUi() gave them.
    if (m_simpleLayout) {
        for (QWidget *hidden : std::initializer_list<QWidget *>{f.catPackLabel, f.catPackComboBox, f.catPackFolder, f.settingsBox,
                                                                 f.consolePreview, f.catPreview})
            hidden->hide();
        loadThemeSettings();
    } else {
        // The previews are drawn by hand at the end of this branch because no signal is connected
        // yet. They read the font, size and opacity boxes, so loadSettings() has to come before
        // them.
        loadSettings();
        loadThemeSettings();
        updateConsolePreview();
        updateCatPreview();
    }

    // Connected after loading, so that setting the stored values above doesn't redraw the previews
    // over and over.
    connect(f.fontSizeBox, &QSpinBox::valueChanged, this, &AppearanceWidget::updateConsolePreview);
    connect(f.consoleFont, &QFontComboBox::currentFontChanged, this, &AppearanceWidget::updateConsolePreview);
    connect(f.iconsComboBox, &QComboBox::currentIndexChanged, this, &AppearanceWidget::applyIconTheme);
    connect(f.widgetStyleComboBox, &QComboBox::currentIndexChanged, this, &AppearanceWidget::applyWidgetTheme);
    connect(f.catPackComboBox, &QComboBox::currentIndexChanged, this, &AppearanceWidget::applyCatTheme);
    connect(f.catOpacitySlider, &QSlider::valueChanged, this, &AppearanceWidget::updateCatPreview);
    // Makes a click handler for one of the manager's folder getters. The getter is captured as a
    // member pointer and the manager is looked up at the click, so a handler does nothing if there
    // is no manager then.
    const auto openFolder = [](QDir (ThemeManager::*folder)() const) {
        return [folder] {
            if (ThemeManager *manager = themes())
                DesktopServices::openPath((manager->*folder)().absolutePath(), false);
        };
    };
    connect(f.iconsFolder, &QPushButton::clicked, this, openFolder(&ThemeManager::getIconThemesFolder));
    connect(f.widgetStyleFolder, &QPushButton::clicked, this, openFolder(&ThemeManager::getApplicationThemesFolder));
    connect(f.catPackFolder, &QPushButton::clicked, this, openFolder(&ThemeManager::getCatPacksFolder));
    // Reloading refills the theme lists and leaves unsaved font, opacity and scaling edits alone.
    connect(f.reloadThemesButton, &QPushButton::pressed, this, &AppearanceWidget::loadThemeSettings);
}

// Defined here because the unique_ptr can delete the Form only where its full type is known.
AppearanceWidget::~AppearanceWidget() = default;

void AppearanceWidget::retranslateUi()
{
    m_ui->retranslateUi();
}

// Without settings nothing is stored and the boxes keep their values. The theme choices are absent
// because their apply functions have stored them already.
void AppearanceWidget::applySettings()
{
    auto settings = globalSettings();
    if (!settings)
        return;
    Form &f = *m_ui;
    // Keeps the family name alone; the size has its own key and other font attributes are dropped.
    settings->set(Key::ConsoleFont, f.consoleFont->currentFont().family());
    settings->set(Key::ConsoleFontSize, f.fontSizeBox->value());
    settings->set(Key::CatOpacity, f.catOpacitySlider->value());
    // "strech" is the stored word for Stretch; every reader takes any other word as stretch too.
    const int fit = f.catFitComboBox->currentIndex();
    settings->set(Key::CatFit, fit == 0 ? QStringLiteral("fit") : fit == 1 ? QStringLiteral("fill") : QStringLiteral("strech"));
}

void AppearanceWidget::loadSettings()
{
    auto settings = globalSettings();
    if (!settings)
        return;
    Form &f = *m_ui;
    f.consoleFont->setCurrentFont(QFont(settings->get(Key::ConsoleFont)));
    bool isNumber = false;
    // A stored value that isn't a number falls back to 11, the same size setupUi() starts with. A
    // number outside 5 to 16 is clamped by the box.
    const int size = settings->variant(Key::ConsoleFontSize).toInt(&isNumber);
    f.fontSizeBox->setValue(isNumber ? size : 11);
    f.catOpacitySlider->setValue(settings->get(Key::CatOpacity));
    const QString fit = settings->get(Key::CatFit);
    f.catFitComboBox->setCurrentIndex(fit == QLatin1String("fit") ? 0 : fit == QLatin1String("fill") ? 1 : 2);
}

// Fills the theme lists anew and selects the stored choices. It runs at construction and again on
// Reload All, so it empties the lists first and has to leave the settings as they are.
void AppearanceWidget::loadThemeSettings()
{
    ThemeManager *manager = themes();
    auto settings = globalSettings();
    Form &f = *m_ui;
    if (!manager || !settings)
        return;
    // Refreshed before the lists are fetched below, so that they are built from the manager's
    // current themes.
    manager->refresh();
    // Clearing a list and adding its first row both change the current index. Unblocked, after the
    // signals are connected, that would run applyIconTheme() and its siblings and store whichever
    // theme happens to be first. The blockers end with this function.
    const QSignalBlocker blockIcons(f.iconsComboBox);
    const QSignalBlocker blockWidgets(f.widgetStyleComboBox);
    const QSignalBlocker blockCats(f.catPackComboBox);
    f.iconsComboBox->clear();
    f.widgetStyleComboBox->clear();
    f.catPackComboBox->clear();

    // A stored id that matches no theme leaves the list on its first row, which is where QComboBox
    // goes when it gets its first item. The setting itself is not changed.
    const QString iconTheme = settings->get(Key::IconTheme);
    for (IconTheme *theme : manager->getValidIconThemes()) {
        // The id goes in as item data; applyIconTheme() reads it back from there, so the visible
        // name may be anything.
        f.iconsComboBox->addItem(themeSettingsIcon(theme->path()), theme->name(), theme->id());
        if (theme->id() == iconTheme)
            f.iconsComboBox->setCurrentIndex(f.iconsComboBox->count() - 1);
    }
    const QString widgetTheme = settings->get(Key::ApplicationTheme);
    for (ITheme *theme : manager->getValidApplicationThemes()) {
        f.widgetStyleComboBox->addItem(theme->name(), theme->id());
        if (!theme->tooltip().isEmpty())
            f.widgetStyleComboBox->setItemData(f.widgetStyleComboBox->count() - 1, theme->tooltip(), Qt::ToolTipRole);
        if (theme->id() == widgetTheme)
            f.widgetStyleComboBox->setCurrentIndex(f.widgetStyleComboBox->count() - 1);
    }
    // The cat list stays empty in the simple layout, where it is hidden.
    if (!m_simpleLayout) {
        const QString cat = settings->get(Key::BackgroundCat);
        for (CatPack *pack : manager->getValidCatPacks()) {
            f.catPackComboBox->addItem(pictureIcon(pack->path()), pack->name(), pack->id());
            if (pack->id() == cat)
                f.catPackComboBox->setCurrentIndex(f.catPackComboBox->count() - 1);
        }
    }
    // The preview icons follow the icon theme the application runs with now.
    for (size_t i = 0; i < f.icons.size(); ++i)
        f.icons[i]->setIcon(QIcon::fromTheme(QString::fromLatin1(previewIcons[i])));
}

// Runs on a change of the current row. An id that is already stored ends it early, so the theme
// isn't applied a second time.
void AppearanceWidget::applyIconTheme(int index)
{
    auto settings = globalSettings();
    ThemeManager *manager = themes();
    const QString id = m_ui->iconsComboBox->itemData(index).toString();
    if (!settings || !manager || id == settings->get(Key::IconTheme))
        return;
    // Stored before applying, since the call below isn't told which theme to use.
    settings->set(Key::IconTheme, id);
    manager->applyCurrentlySelectedTheme(false);
    // Fetched again after the new theme is applied, because the buttons still hold icons looked up
    // under the old one.
    for (size_t i = 0; i < m_ui->icons.size(); ++i)
        m_ui->icons[i]->setIcon(QIcon::fromTheme(QString::fromLatin1(previewIcons[i])));
}

// Stores and applies a widget theme if it differs from the stored one. There is no early return as
// in applyIconTheme(): the console preview is redrawn either way, as its colours come from the
// theme manager.
void AppearanceWidget::applyWidgetTheme(int index)
{
    auto settings = globalSettings();
    ThemeManager *manager = themes();
    const QString id = m_ui->widgetStyleComboBox->itemData(index).toString();
    if (settings && manager && id != settings->get(Key::ApplicationTheme)) {
        settings->set(Key::ApplicationTheme, id);
        manager->applyCurrentlySelectedTheme(false);
    }
    updateConsolePreview();
}

// Stores the id first, then announces the change, so a listener that reads the setting finds the
// new cat. The announcement goes out even when the id was already stored, and it carries the row
// in the list, not the id.
void AppearanceWidget::applyCatTheme(int index)
{
    auto settings = globalSettings();
    const QString id = m_ui->catPackComboBox->itemData(index).toString();
    if (settings && id != settings->get(Key::BackgroundCat))
        settings->set(Key::BackgroundCat, id);
    if (auto *services = InterfaceServices::instance())
        services->announceCatChanged(index);
    updateCatPreview();
}

// Serves both a new cat and a moved slider, so it sets picture and opacity together. An empty path
// from the manager clears the picture.
void AppearanceWidget::updateCatPreview()
{
    if (ThemeManager *manager = themes())
        m_ui->catPreview->setIcon(pictureIcon(manager->getCatPack()));
    // Turns the slider's 0 to 100 into the effect's 0.0 to 1.0, so 35 gives 0.35.
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_ui->catPreview->graphicsEffect()))
        effect->setOpacity(m_ui->catOpacitySlider->value() / 100.0);
}

// Rewrites the sample log from scratch with the font, size and colours chosen now, whether or not
// they are stored yet.
void AppearanceWidget::updateConsolePreview()
{
    ThemeManager *manager = themes();
    // Without a manager a default-made LogColors stands in, so the sample lines can still be
    // written.
    const LogColors colors = manager ? manager->getLogColors() : LogColors();
    Form &f = *m_ui;
    f.consolePreview->clear();
    QFont font(f.consoleFont->currentFont().family());
    font.setPointSize(f.fontSizeBox->value());
    m_defaultFormat.setFont(font);

    const QDate today = QDate::currentDate();
    const bool halloween = today.month() == 10 && today.day() == 31;
    // Text and level of each sample line; the level picks the colours. The first text ends in a
    // line break of its own, and with the block added after it that leaves a blank line below the
    // version.
    const std::array<std::pair<QString, MessageLevel::Enum>, 6> lines{{
        {QStringLiteral("%1 version: %2\n").arg(BuildConfig.applicationName, BuildConfig.printableVersionString()), MessageLevel::Launcher},
        {halloween ? tr("[ERROR] OOoooOOOoooo! A spooky error!") : tr("[ERROR] A spooky error!"), MessageLevel::Error},
        {tr("[INFO] A harmless message..."), MessageLevel::Info},
        {tr("[WARN] A not so spooky warning."), MessageLevel::Warning},
        {tr("[DEBUG] A secret debugging message..."), MessageLevel::Debug},
        {tr("[FATAL] A terrifying fatal error!"), MessageLevel::Fatal},
    }};
    for (const auto &[text, level] : lines) {
        // A fresh copy for each line keeps one line's colours from carrying over to the next. A
        // level without a valid colour keeps the plain look for that part.
        QTextCharFormat format = m_defaultFormat;
        if (const QColor background = colors.background.value(level); background.isValid())
            format.setBackground(background);
        if (const QColor foreground = colors.foreground.value(level); foreground.isValid())
            format.setForeground(foreground);
        // textCursor() returns a copy, so moving it to the end doesn't move the cursor of the
        // widget itself.
        QTextCursor cursor = f.consolePreview->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text, format);
        cursor.insertBlock();
    }
}
