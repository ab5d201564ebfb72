#include "LogPage.h"


#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

#include "InstancePages.h"
#include "LogPageTools.h"
#include "instances/BaseInstance.h"
#include "launch/LaunchTask.h"
#include "launch/LogModel.h"
#include "ui/dialogs/GuiUtil.h"
#include "ui/pageframework/BasePageContainer.h"
#include "ui/widgets/LogFormatProxyModel.h"
#include "ui/widgets/LogView.h"

struct LogPage::Form {
    LogPageTools::CheckBoxes checks;
    QPushButton *btnCopy;
    QPushButton *btnPaste;
    QPushButton *btnClear;
    LogView *text;
    LogPageTools::SearchRow search;

    void setupUi(LogPage *page)
    {
        page->setObjectName(QStringLiteral("LogPage"));
        auto *grid = new QGridLayout(page);
        grid->setObjectName(QStringLiteral("gridLayout"));
        grid->setContentsMargins(0, 0, grid->contentsMargins().right(), 0);

        auto *top = new QHBoxLayout;
        top->setObjectName(QStringLiteral("horizontalLayout"));
        checks = LogPageTools::makeCheckBoxes(page);
        top->addWidget(checks.trackLogCheckbox);
        top->addWidget(checks.wrapCheckbox);
        top->addWidget(checks.colorCheckbox);
        top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnCopy = new QPushButton(page);
        btnCopy->setObjectName(QStringLiteral("btnCopy"));
        top->addWidget(btnCopy);
        btnPaste = new QPushButton(page);
        btnPaste->setObjectName(QStringLiteral("btnPaste"));
        top->addWidget(btnPaste);
        btnClear = new QPushButton(page);
        btnClear->setObjectName(QStringLiteral("btnClear"));
        top->addWidget(btnClear);
        grid->addLayout(top, 0, 0, 1, 5);

        text = new LogView(page);
        text->setObjectName(QStringLiteral("text"));
        text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse | Qt::LinksAccessibleByKeyboard
                                      | Qt::LinksAccessibleByMouse);
        text->setCenterOnScroll(false);
        grid->addWidget(text, 1, 0, 1, 5);

        search = LogPageTools::addSearchRow(page, grid, 2);

        QWidget::setTabOrder(checks.trackLogCheckbox, checks.wrapCheckbox);
        QWidget::setTabOrder(checks.wrapCheckbox, checks.colorCheckbox);
        QWidget::setTabOrder(checks.colorCheckbox, btnCopy);
        QWidget::setTabOrder(btnCopy, btnPaste);
        QWidget::setTabOrder(btnPaste, btnClear);
        QWidget::setTabOrder(btnClear, text);
        QWidget::setTabOrder(text, search.searchBar);
        QWidget::setTabOrder(search.searchBar, search.findButton);
        QWidget::setTabOrder(search.findButton, search.btnBottom);

        retranslateUi(page);
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(LogPage *)
    {
        checks.trackLogCheckbox->setText(LogPage::tr("Keep updating"));
        checks.wrapCheckbox->setText(LogPage::tr("Wrap lines"));
        checks.colorCheckbox->setText(LogPage::tr("Color lines"));
        btnCopy->setText(LogPage::tr("&Copy"));
        btnCopy->setToolTip(LogPage::tr("Copy the whole log into the clipboard"));
        btnPaste->setText(LogPage::tr("Upload"));
        btnPaste->setToolTip(LogPage::tr("Upload the log to the paste service configured in preferences"));
        btnClear->setText(LogPage::tr("Clear"));
        btnClear->setToolTip(LogPage::tr("Clear the log"));
        search.searchBar->setPlaceholderText(LogPage::tr("Search"));
        search.findButton->setText(LogPage::tr("Find"));
        search.btnBottom->setText(LogPage::tr("Bottom"));
        search.btnBottom->setToolTip(LogPage::tr("Scroll all the way to bottom"));
    }
};

LogPage::LogPage(BaseInstance *instance, QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>()), m_instance(instance)
{
    m_ui->setupUi(this);
    m_proxy = new LogFormatProxyModel(this);
    m_proxy->setFont(LogFormatProxyModel::consoleFont());
    m_ui->text->setFont(m_proxy->font());
    m_ui->text->setModel(m_proxy);

    if (instance->getLaunchTask())
        setInstanceLaunchTaskChanged(instance->getLaunchTask(), true);
    connect(instance, &BaseInstance::launchTaskChanged, this, &LogPage::onInstanceLaunchTaskChanged);
    LogPageTools::addFindKeys(this, m_ui->search.searchBar);
}

LogPage::~LogPage() = default;

PageInfo LogPage::info() const
{
    return InstancePages::info("LogPage");
}

void LogPage::retranslate()
{
    m_ui->retranslateUi(this);
}

void LogPage::setInstanceLaunchTaskChanged(LaunchTask *task, bool initial)
{
    m_process = task;
    if (!task) {
        m_proxy->setSourceModel(nullptr);
        m_model.reset();
        return;
    }
    m_model = task->getLogModel();
    m_proxy->setSourceModel(m_model.get());
    if (initial)
        modelStateToUI();
    else
        UIToModelState();
}

void LogPage::onInstanceLaunchTaskChanged(LaunchTask *task)
{
    setInstanceLaunchTaskChanged(task, false);
}

void LogPage::modelStateToUI()
{
    LogPageTools::modelStateToUI(m_ui->checks, m_ui->text, m_model.get());
}

void LogPage::UIToModelState()
{
    LogPageTools::UIToModelState(m_ui->checks, m_model.get());
}

void LogPage::on_btnPaste_clicked()
{
    if (!m_model)
        return;
    m_model->append(MessageLevel::Launcher, QStringLiteral("Log upload triggered at: %1").arg(LogPageTools::now()));
    const auto url = GuiUtil::uploadPaste(displayName(), m_model->toPlainText(), this);
    if (!url)
        m_model->append(MessageLevel::Error, QStringLiteral("Log upload canceled"));
    else if (url->isNull())
        m_model->append(MessageLevel::Error, QStringLiteral("Log upload failed!"));
    else
        m_model->append(MessageLevel::Launcher, QStringLiteral("Log uploaded to: %1").arg(*url));
}

void LogPage::on_btnCopy_clicked()
{
    if (!m_model)
        return;
    m_model->append(MessageLevel::Launcher, QStringLiteral("Clipboard copy at: %1").arg(LogPageTools::now()));
    GuiUtil::setClipboardText(m_model->toPlainText());
}

void LogPage::on_btnClear_clicked()
{
    if (!m_model)
        return;
    m_model->clear();
    if (BasePageContainer *container = parentContainer())
        container->refreshContainer();
}

void LogPage::on_btnBottom_clicked()
{
    m_ui->text->scrollToBottom();
}

void LogPage::on_trackLogCheckbox_clicked(bool checked)
{
    if (m_model)
        m_model->suspend(!checked);
}

void LogPage::on_wrapCheckbox_clicked(bool checked)
{
    m_ui->text->setWordWrap(checked);
    if (m_model)
        m_model->setLineWrap(checked);
}

void LogPage::on_colorCheckbox_clicked(bool checked)
{
    m_ui->text->setColorLines(checked);
    if (m_model)
        m_model->setColorLines(checked);
}

void LogPage::on_findButton_clicked()
{
    m_ui->text->findNext(m_ui->search.searchBar->text(), LogPageTools::shiftHeld());
}

void LogPage::findActivated()
{
    LogPageTools::focusSearchBar(m_ui->search.searchBar);
}

void LogPage::findNextActivated()
{
    m_ui->text->findNext(m_ui->search.searchBar->text(), false);
}

void LogPage::findPreviousActivated()
{
    m_ui->text->findNext(m_ui->search.searchBar->text(), true);
}
