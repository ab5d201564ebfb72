#include "GetSkinStep.h"

#include "AuthRequest.h"
#include "accounts/AccountData.h"
#include "accounts/AuthEndpoints.h"
#include "net/Validator.h"

#include <QDebug>
#include <QNetworkRequest>

namespace {

// Fails a download once more than `limit` bytes arrived.
class SizeLimitValidator final : public Net::Validator {
public:
    explicit SizeLimitValidator(qint64 limit) : m_limit(limit) {}

    bool init(QNetworkRequest &) override
    {
        m_received = 0;
        return true;
    }
    bool write(QByteArray &data) override
    {
        m_received += data.size();
        return m_received <= m_limit;
    }
    bool abort() override { return true; }
    bool validate(QNetworkReply &) override { return m_received <= m_limit; }

private:
    qint64 m_limit;
    qint64 m_received = 0;
};

}  // namespace

GetSkinStep::GetSkinStep(AccountData *data) : AuthStep(data) {}

QString GetSkinStep::describe()
{
    return tr("Getting skin.");
}

void GetSkinStep::perform()
{
    // The address comes from the profile service; only https (or this machine) is fetched,
    // never plain http elsewhere, local files or other schemes the network manager would open.
    const QUrl url = AuthEndpoints::fetchableTextureUrl(m_data->profile.skin.url);
    if (url.isEmpty()) {
        if (!m_data->profile.skin.url.isEmpty())
            qWarning() << "Not downloading a skin from an address that is not https.";
        emit finished(AccountTaskState::Working, tr("Got skin"));
        return;
    }
    auto [request, response] = Net::Download::makeByteArray(url);
    m_request = request;
    m_request->addValidator(new SizeLimitValidator(maxSkinBytes));
    m_request->enableAutoRetry(true);
    m_job = AuthRequest::run(QStringLiteral("GetSkinStep"), m_request, this,
                             [this, response = response] { onRequestDone(response); });
}

void GetSkinStep::onRequestDone(QByteArray *response)
{
    if (m_request->error() == QNetworkReply::NoError && m_request->wasSuccessful())
        m_data->profile.skin.data = *response;
    emit finished(AccountTaskState::Working, tr("Got skin"));
}
