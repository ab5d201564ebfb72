/*
 * Holds the shared building steps for simple question pages. A form calls begin first, since the
 * other helpers append to the layout it returns, then adds its rows from top to bottom and closes
 * with end. The widgets are created as children of the page, so the returned pointers are for
 * access, not for deletion.
 */
#include "WizardForm.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace WizardForm {

QVBoxLayout *begin(QWidget *page, const char *className)
{
    // A name set by the page itself wins over the class name.
    if (page->objectName().isEmpty())
        page->setObjectName(QLatin1String(className));
    page->resize(400, 300);
    page->setWindowTitle(QStringLiteral("Form"));
    auto *layout = new QVBoxLayout(page);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    return layout;
}

QLabel *wrappedLabel(QWidget *page, QVBoxLayout *layout, const char *name)
{
    auto *label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

QFrame *line(QWidget *page, QVBoxLayout *layout)
{
    auto *frame = new QFrame(page);
    // The name is fixed, so two lines in one form would share it.
    frame->setObjectName(QStringLiteral("line"));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    layout->addWidget(frame);
    return frame;
}

Choice choice(QWidget *page, QVBoxLayout *layout)
{
    Choice answers{new QRadioButton(page), new QRadioButton(page)};
    answers.defaultSettings->setObjectName(QStringLiteral("defaultSettingsRadioButton"));
    // One answer is checked from the start, so the exclusive group always has a valid choice to
    // read.
    answers.defaultSettings->setChecked(true);
    layout->addWidget(answers.defaultSettings);
    answers.previousSettings->setObjectName(QStringLiteral("previousSettingsRadioButton"));
    layout->addWidget(answers.previousSettings);
    // The group is a child of the page and does not own the buttons; it makes checking one uncheck
    // the other.
    auto *buttonGroup = new QButtonGroup(page);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    buttonGroup->addButton(answers.defaultSettings);
    buttonGroup->addButton(answers.previousSettings);
    return answers;
}

void end(QVBoxLayout *layout)
{
    // The spacer prefers a height of 156 but expands, pushing the rows above it to the top.
    layout->addItem(new QSpacerItem(20, 156, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

}  // namespace WizardForm
