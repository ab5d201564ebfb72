/*
 * Offers a page of versions for each mod loader and writes the accepted choice into the component
 * list. The dialog is its own page provider; a page that changes its selection, or a change of
 * page, leads to a new check of the OK button. Accepting ends in done(), which sets the
 * component's version, enables the component and starts the resolution before the dialog closes.
 * When the version cannot be set, the dialog stays open.
 */
#include "InstallLoaderDialog.h"

#include "game/PackProfile.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/loaders/InstallLoaderPage.h"
#include "ui/pageframework/PageContainer.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

InstallLoaderPage *loaderPage(BasePage *page)
{
    // Gives null for a null page as well as for a page of another kind, so callers test only the
    // result.
    return dynamic_cast<InstallLoaderPage *>(page);
}

}  // namespace

InstallLoaderDialog::InstallLoaderDialog(PackProfile *profile, const QString &uid, QWidget *parent)
    : QDialog(parent), m_profile(profile), m_container(new PageContainer(this, QString(), this)),
      m_buttons(new QDialogButtonBox(this))
{
    // The container received this dialog as its page provider, and getPages() hands m_profile to
    // the pages. The member must therefore stay declared ahead of m_container, since members are
    // initialised in the order of their declaration.
    auto *layout = new QVBoxLayout(this);
    m_container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(m_container);

    auto *buttonLayout = new QHBoxLayout();
    auto *refreshButton = new QPushButton(tr("&Refresh"), this);
    buttonLayout->addWidget(refreshButton);
    m_buttons->setOrientation(Qt::Horizontal);
    m_buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttonLayout->addWidget(m_buttons);
    m_container->addButtons(buttonLayout);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(refreshButton, &QPushButton::clicked, this, [this] {
        if (auto *page = loaderPage(m_container->selectedPage()))
            page->loadList(true);
    });

    setWindowTitle(dialogTitle());
    setWindowModality(Qt::WindowModal);
    resize(520, 347);

    for (BasePage *page : m_container->getPages()) {
        if (page->id() == uid)
            m_container->selectPage(page->id());
        if (auto *loader = loaderPage(page)) {
            // Pages out of sight can change their selection too; OK follows the page shown, so
            // their changes are dropped here.
            connect(loader, &VersionSelectWidget::selectedVersionChanged, this, [this, loader] {
                BasePage *shown = m_container->selectedPage();
                if (shown && shown->id() == loader->id())
                    validate(shown);
            });
        }
    }
    // Connected after the requested page was selected above, which is why the constructor
    // validates once by hand at its end.
    connect(m_container, &PageContainer::selectedPageChanged, this,
            [this](BasePage *, BasePage *selected) { validate(selected); });

    if (auto *shown = loaderPage(m_container->selectedPage()))
        shown->selectSearch();
    validate(m_container->selectedPage());
}

InstallLoaderDialog::~InstallLoaderDialog() = default;

QList<BasePage *> InstallLoaderDialog::getPages()
{
    // The fourth argument is the oldest game version a loader is offered for: with game version
    // 1.12.2 the Fabric and Quilt pages list nothing, while an empty version sets no limit.
    return {
        new InstallLoaderPage(QStringLiteral("net.neoforged"), QStringLiteral("neoforged"), tr("NeoForge"), {}, m_profile),
        new InstallLoaderPage(QStringLiteral("net.minecraftforge"), QStringLiteral("forge"), tr("Forge"), {}, m_profile),
        new InstallLoaderPage(QStringLiteral("net.fabricmc.fabric-loader"), QStringLiteral("fabricmc"), tr("Fabric"),
                              Version(QStringLiteral("1.14")), m_profile),
        new InstallLoaderPage(QStringLiteral("org.quiltmc.quilt-loader"), QStringLiteral("quiltmc"), tr("Quilt"),
                              Version(QStringLiteral("1.14")), m_profile),
        new InstallLoaderPage(QStringLiteral("com.mumfrey.liteloader"), QStringLiteral("liteloader"), tr("LiteLoader"),
                              {}, m_profile),
    };
}

QString InstallLoaderDialog::dialogTitle()
{
    return tr("Install Loader");
}

void InstallLoaderDialog::validate(BasePage *page)
{
    auto *loader = loaderPage(page);
    // Without a selected version done() would close the dialog and install nothing, so OK stays
    // disabled.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(loader && loader->selectedVersion());
}

void InstallLoaderDialog::done(int result)
{
    // Cancelling skips the whole block and leaves the component list alone.
    if (result == QDialog::Accepted) {
        auto *page = loaderPage(m_container->selectedPage());
        if (const BaseVersion::Ptr version = page ? page->selectedVersion() : nullptr) {
            if (!m_profile->setComponentVersion(page->id(), version->descriptor(), false)) {
                // The component's local patch could not be removed: nothing changed, and the
                // player can try again or cancel.
                QMessageBox *box = CustomMessageBox::selectable(
                    this, tr("Error"),
                    tr("Could not install %1 %2: the component's local changes could not be removed.")
                        .arg(page->displayName(), version->descriptor()),
                    QMessageBox::Warning);
                box->setTextFormat(Qt::PlainText);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->show();
                // Returning without QDialog::done() is what keeps the dialog open.
                return;
            }
            // The component may have been switched off earlier; choosing a version for it turns it
            // on again.
            if (auto component = m_profile->getComponent(page->id()))
                component->setEnabled(true);
            // Comes last, so the resolution starts from the new version and the enabled component.
            m_profile->resolve(Net::Mode::Online);
        }
    }
    QDialog::done(result);
}
