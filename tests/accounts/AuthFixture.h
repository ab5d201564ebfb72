#pragma once

// Helpers shared by the account tests: a stand-in for the application object and a set of fake
// sign-in services on 127.0.0.1 with every address of the chain pointed at them.

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <memory>

#include "support/FakeWebService.h"
#include "support/LoopbackOnlyNetwork.h"
#include "accounts/MinecraftAccount.h"
#include "core/ApplicationServices.h"

class TestApplication final : public ApplicationServices {
public:
    TestApplication() { ApplicationServices::setInstance(this); }
    ~TestApplication() override
    {
        // Flows, steps and requests go through deleteLater, in chains; they must be gone before
        // the network manager that owns their replies.
        for (int i = 0; i < 5; i++)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ApplicationServices::setInstance(nullptr);
    }

    std::shared_ptr<SettingsObject> settings() const override { return nullptr; }
    QNetworkAccessManager *network() const override { return &m_network; }
    HttpMetaCache *metacache() const override { return nullptr; }
    QString getUserAgent() const override { return QStringLiteral("TorvellaHold/test"); }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return clientId; }
    int capabilities() const override { return SupportsMSA; }
    void updateCapabilities() override {}

    QString clientId = QStringLiteral("test-client-id");
    // Every request the code under test made, also those refused for leaving the machine.
    const LoopbackOnlyNetwork &requests() const { return m_network; }

private:
    mutable LoopbackOnlyNetwork m_network;
};

// Every service of the sign-in chain on one fake, with happy answers by default.
struct FakeAuthServices {
    FakeWebService web;

    static constexpr const char *userHash = "uhs-1234";
    static constexpr const char *profileId = "5627dd98e6be3c21b8a8e92344183641";

    bool start()
    {
        if (!web.start())
            return false;
        const QByteArray base = web.baseUrl().toUtf8();
        for (const char *name : {"TORVELLAHOLD_MSA_LOGIN_URL", "TORVELLAHOLD_XBOX_USER_AUTH_URL", "TORVELLAHOLD_XSTS_URL",
                                 "TORVELLAHOLD_GAME_SERVICES_URL"})
            qputenv(name, base);
        happyRoutes();
        return true;
    }

    ~FakeAuthServices()
    {
        for (const char *name : {"TORVELLAHOLD_MSA_LOGIN_URL", "TORVELLAHOLD_XBOX_USER_AUTH_URL", "TORVELLAHOLD_XSTS_URL",
                                 "TORVELLAHOLD_GAME_SERVICES_URL"})
            qunsetenv(name);
    }

    static QByteArray xToken(const QString &token, const QString &hash = QString::fromLatin1(userHash))
    {
        QJsonObject claims{{"uhs", hash}, {"xid", "xid-1"}};
        QJsonObject reply{{"IssueInstant", "2026-12-16T20:00:00.0000000Z"},
                          {"NotAfter", "2026-12-17T12:00:00.0000000Z"},
                          {"Token", token},
                          {"DisplayClaims", QJsonObject{{"xui", QJsonArray{claims}}}}};
        return QJsonDocument(reply).toJson();
    }

    // A Microsoft account as the accounts file keeps it, which these services refresh: its
    // game token is "game-token" and its profile the one they answer, named Steve.
    static MinecraftAccount::Ptr storedAccount()
    {
        auto account = MinecraftAccount::createBlankMSA();
        AccountData *data = account->accountDataForSignIn();
        data->clientId = "test-client-id";
        data->microsoftToken.token = "old-msa";
        data->microsoftToken.refreshToken = "msa-refresh-secret";
        data->gameToken.token = "game-token";
        data->profile.id = profileId;
        data->profile.name = "Steve";
        data->certainty = Certainty::Stored;
        return account;
    }

    void happyRoutes()
    {
        web.route("POST", "/consumers/oauth2/v2.0/token",
                  FakeReply::json(QByteArray(R"({"token_type":"bearer","expires_in":3600,"scope":"XboxLive.signin",)"
                                             R"( "access_token":"msa-access-secret","refresh_token":"msa-refresh-secret",)"
                                             R"( "user_id":"u1"})")));
        web.route("POST", "/user/authenticate", FakeReply::json(xToken("xbox-user-secret")));
        web.route("POST", "/xsts/authorize", FakeReply::json(xToken("xsts-secret")));
        web.route("POST", "/launcher/login",
                  FakeReply::json(QByteArray(R"({"username":"u","expires_in":86400,"access_token":"game-secret","token_type":"Bearer"})")));
        const QString skinUrl = web.baseUrl() + "/skin.png";
        QJsonObject skin{{"id", "s1"}, {"state", "ACTIVE"}, {"url", skinUrl}, {"variant", "CLASSIC"}};
        QJsonObject cape{{"id", "c1"}, {"state", "ACTIVE"}, {"url", web.baseUrl() + "/cape.png"}, {"alias", "Migrator"}};
        QJsonObject profile{{"id", profileId}, {"name", "Steve"}, {"skins", QJsonArray{skin}}, {"capes", QJsonArray{cape}}};
        web.route("GET", "/minecraft/profile", FakeReply::json(QJsonDocument(profile)));
        web.route("GET", "/skin.png", FakeReply::text(QByteArray("skin-bytes"), 200, "image/png"));
    }
};
