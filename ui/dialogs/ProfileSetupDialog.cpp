#include "ProfileSetupDialog.h"

#include <algorithm>

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextDocumentFragment>

#include "accounts/AuthEndpoints.h"
#include "core/ApplicationServices.h"
#include "net/RawHeaderProxy.h"

namespace {

Q_LOGGING_CATEGORY(profileSetupLog, "launcher.accounts.profile")

// A text the service may have written as markup, as the plain words it shows, ending like a
// sentence; empty when it holds no words.
QString plainSentence(const QString &text)
{
    QString plain = QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
    if (!plain.isEmpty() && !QStringLiteral(".!?").contains(plain.back()))
        plain += u'.';
    return plain;
}

const QRegularExpression &nameRule()
{
    static const QRegularExpression rule(QStringLiteral("[a-zA-Z0-9_]{3,16}"));
    return rule;
}

QNetworkAccessManager *network()
{
    auto *application = ApplicationServices::instance();
    return application ? application->network() : nullptr;
}

}  // namespace

ProfileSetupDialog::ProfileSetupDialog(MinecraftAccount::Ptr account, QWidget *parent) : QDialog(parent), m_account(std::move(account))
{
    setObjectName(QStringLiteral("ProfileSetupDialog"));
    setWindowTitle(tr("Choose Minecraft name"));
    resize(615, 208);

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    const auto selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;

    m_descriptionLabel = new QLabel(
        tr("You just need to take one more step to be able to play Minecraft on this account.\n\nChoose your name carefully:"), this);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setTextInteractionFlags(selectable);
    grid->addWidget(m_descriptionLabel, 0, 0, 1, 2);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_descriptionLabel->setBuddy(m_nameEdit);
    grid->addWidget(m_nameEdit, 2, 0);

    // The service's answers carry names and texts of its own: never rendered as markup.
    m_errorLabel = new QLabel(tr("Errors go here"), this);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setTextInteractionFlags(selectable);
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_errorLabel, 3, 0);
    // Room the dialog has beyond its rows goes under the field, whether or not an error shows,
    // so the text and the field stay together at the top.
    grid->setRowStretch(3, 1);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(m_buttonBox, 4, 0, 1, 2);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &ProfileSetupDialog::on_buttonBox_accepted);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &ProfileSetupDialog::on_buttonBox_rejected);

    m_errorLabel->setVisible(false);
    m_goodIcon = QIcon::fromTheme(QStringLiteral("status-good"));
    m_yellowIcon = QIcon::fromTheme(QStringLiteral("status-yellow"));
    m_badIcon = QIcon::fromTheme(QStringLiteral("status-bad"));

    m_nameEdit->setValidator(new QRegularExpressionValidator(nameRule(), m_nameEdit));
    m_nameEdit->setClearButtonEnabled(true);
    m_validityAction = m_nameEdit->addAction(m_yellowIcon, QLineEdit::LeadingPosition);
    connect(m_nameEdit, &QLineEdit::textEdited, this, &ProfileSetupDialog::nameEdited);

    m_checkStartTimer.setSingleShot(true);
    connect(&m_checkStartTimer, &QTimer::timeout, this, &ProfileSetupDialog::startCheck);

    setNameStatus(NameStatus::Incomplete, QString());
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    // The room under the field holds an answer of two lines, so that the buttons stay put when
    // one shows; more would stand as an empty band while none does.
    resize(width(), std::min(height(), sizeHint().height() + 2 * fontMetrics().lineSpacing()));
    m_nameEdit->setFocus();
}

ProfileSetupDialog::~ProfileSetupDialog()
{
    // Requests still running end with the dialog; their ends must not reach it any more.
    for (const Net::NetRequest::Ptr &request : {Net::NetRequest::Ptr(m_check), Net::NetRequest::Ptr(m_profileSetup)}) {
        if (!request)
            continue;
        disconnect(request.get(), nullptr, this, nullptr);
        if (request->isRunning())
            request->abort();
    }
}

void ProfileSetupDialog::on_buttonBox_accepted()
{
    // Only the name in the field, and only once the service has said it is free.
    const QString name = m_nameEdit->text();
    if (m_nameStatus != NameStatus::Available || m_currentCheck != name)
        return;
    setupProfile(name);
}

void ProfileSetupDialog::on_buttonBox_rejected()
{
    reject();
}

void ProfileSetupDialog::setNameStatus(NameStatus status, const QString &message)
{
    m_nameStatus = status;
    QPushButton *ok = m_buttonBox->button(QDialogButtonBox::Ok);
    switch (status) {
    case NameStatus::Incomplete:
    case NameStatus::Waiting:
        m_validityAction->setIcon(m_yellowIcon);
        ok->setEnabled(false);
        break;
    case NameStatus::Available:
        m_validityAction->setIcon(m_goodIcon);
        ok->setEnabled(true);
        break;
    case NameStatus::Refused:
    case NameStatus::CheckFailed:
        m_validityAction->setIcon(m_badIcon);
        ok->setEnabled(false);
        break;
    }
    if (!message.isEmpty())
        m_errorLabel->setText(message);
    m_errorLabel->setVisible(!message.isEmpty());
}

void ProfileSetupDialog::nameEdited(const QString &name)
{
    if (!m_nameEdit->hasAcceptableInput()) {
        setNameStatus(NameStatus::Incomplete, tr("Name is too short - must be between 3 and 16 characters long."));
        return;
    }
    scheduleCheck(name);
}

void ProfileSetupDialog::scheduleCheck(const QString &name)
{
    m_queuedCheck = name;
    setNameStatus(NameStatus::Waiting, QString());
    m_checkStartTimer.start(1000);
}

void ProfileSetupDialog::startCheck()
{
    if (m_isChecking || m_queuedCheck.isNull())
        return;
    checkName(m_queuedCheck);
}

Net::HeaderProxy *ProfileSetupDialog::serviceHeaders() const
{
    return new Net::RawHeaderProxy({{"Content-Type", "application/json"},
                                    {"Accept", "application/json"},
                                    {"Authorization", QStringLiteral("Bearer %1").arg(m_account->accessToken()).toUtf8()}});
}

void ProfileSetupDialog::checkName(const QString &name)
{
    if (m_isChecking)
        return;
    m_currentCheck = name;
    m_isChecking = true;
    const QUrl url = AuthEndpoints::withPath(AuthEndpoints::gameServices(), QStringLiteral("/minecraft/profile/name/%1/available").arg(name));
    if (m_check)
        disconnect(m_check.get(), nullptr, this, nullptr);
    auto [request, response] = Net::Download::makeByteArray(url);
    m_check = request;
    m_checkResponse = response;
    m_check->addHeaderProxy(serviceHeaders());
    connect(m_check.get(), &Task::finished, this, [this, response = response] { checkFinished(response); });
    m_check->setNetwork(network());
    m_check->start();
}

void ProfileSetupDialog::checkFinished(QByteArray *reply)
{
    m_isChecking = false;
    // The player typed on while the service answered: that answer is for a name no longer in
    // the field, and the field's own name is checked instead once its delay has passed.
    const QString fieldName = m_nameEdit->text();
    if (m_currentCheck != fieldName) {
        if (m_nameEdit->hasAcceptableInput() && !m_checkStartTimer.isActive())
            checkName(fieldName);
        return;
    }

    if (m_check->error() != QNetworkReply::NoError) {
        setNameStatus(NameStatus::CheckFailed, tr("Failed to check name availability."));
        return;
    }
    const QString status = QJsonDocument::fromJson(*reply).object().value(QStringLiteral("status")).toString(QStringLiteral("INVALID"));
    if (status == QLatin1String("AVAILABLE"))
        setNameStatus(NameStatus::Available, QString());
    else if (status == QLatin1String("DUPLICATE"))
        setNameStatus(NameStatus::Refused, tr("Minecraft profile with name %1 already exists.").arg(m_currentCheck));
    else if (status == QLatin1String("NOT_ALLOWED"))
        setNameStatus(NameStatus::Refused, tr("The name %1 is not allowed.").arg(m_currentCheck));
    else
        setNameStatus(NameStatus::CheckFailed, tr("Unhandled profile name status: %1").arg(status));
}

void ProfileSetupDialog::setupProfile(const QString &name)
{
    if (m_isWorking)
        return;
    QJsonObject body{{QStringLiteral("profileName"), name}};
    auto [request, response] = Net::Upload::makeByteArray(AuthEndpoints::withPath(AuthEndpoints::gameServices(), QStringLiteral("/minecraft/profile")),
                                                          QJsonDocument(body).toJson(QJsonDocument::Compact));
    m_profileSetup = request;
    m_profileResponse = response;
    m_profileSetup->addHeaderProxy(serviceHeaders());
    connect(m_profileSetup.get(), &Task::finished, this, [this, response = response] { setupProfileFinished(response); });
    m_profileSetup->setNetwork(network());
    m_profileSetup->start();
    m_isWorking = true;
    m_buttonBox->button(QDialogButtonBox::Cancel)->setEnabled(false);
}

void ProfileSetupDialog::setupProfileFinished(QByteArray *reply)
{
    m_isWorking = false;
    if (m_profileSetup->error() == QNetworkReply::NoError) {
        accept();
        return;
    }

    // The whole answer is for the log; the player reads the service's own reason, if it gave
    // one, as a sentence.
    qCWarning(profileSetupLog).nospace() << "Creating the profile failed: " << m_profileSetup->errorString() << " (HTTP "
                                         << m_profileSetup->replyStatusCode() << "): " << QString::fromUtf8(*reply);
    const QJsonValue message = QJsonDocument::fromJson(*reply).object().value(QStringLiteral("errorMessage"));
    const QString reason = plainSentence(message.toString());
    m_errorLabel->setText(reason.isEmpty() ? tr("The server did not create the profile. Try again later.")
                                           : tr("The server did not create the profile: %1").arg(reason));
    m_errorLabel->setVisible(true);
    // The tick said the name was free; beside a refusal it would contradict the error. OK stays
    // enabled, so that the same name can be sent again.
    m_validityAction->setIcon(m_badIcon);
    m_buttonBox->button(QDialogButtonBox::Cancel)->setEnabled(true);
}
