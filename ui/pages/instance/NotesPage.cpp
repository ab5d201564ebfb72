#include "NotesPage.h"

#include <QTextEdit>
#include <QVBoxLayout>

#include "instances/BaseInstance.h"
#include "ui/pages/instance/InstancePages.h"

struct NotesPage::Form {
    QTextEdit *noteEditor;

    void setupUi(NotesPage *page)
    {
        page->setObjectName(QStringLiteral("NotesPage"));
        auto *verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        const QMargins margins = verticalLayout->contentsMargins();
        verticalLayout->setContentsMargins(0, 0, margins.right(), 0);
        noteEditor = new QTextEdit(page);
        noteEditor->setObjectName(QStringLiteral("noteEditor"));
        noteEditor->setTabChangesFocus(true);
        noteEditor->setAcceptRichText(false);
        noteEditor->setTextInteractionFlags(Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse
                                            | Qt::LinksAccessibleByKeyboard);
        verticalLayout->addWidget(noteEditor);
        retranslateUi(page);
        QMetaObject::connectSlotsByName(page);
    }

    // The page has no fixed texts of its own.
    void retranslateUi(NotesPage *page) { Q_UNUSED(page) }
};

NotesPage::NotesPage(BaseInstance *instance, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Form>()), m_inst(instance)
{
    m_ui->setupUi(this);
    m_ui->noteEditor->setText(m_inst->notes());
    m_ui->noteEditor->document()->setModified(false);
}

NotesPage::~NotesPage() = default;

PageInfo NotesPage::info() const
{
    return InstancePages::info("NotesPage");
}

// Every window close and every launch applies the pages: writing untouched notes would turn
// stored formatting into plain text and rewrite the instance's settings for nothing.
bool NotesPage::apply()
{
    if (!m_ui->noteEditor->document()->isModified())
        return true;
    m_inst->setNotes(m_ui->noteEditor->toPlainText());
    m_ui->noteEditor->document()->setModified(false);
    return true;
}
