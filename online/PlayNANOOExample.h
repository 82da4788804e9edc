#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/BestResultReporter.h"
#include "core/DoubleToStringNum.h"
#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/SceneSingleton.h"
#include "online/CloudCopy.h"
#include "online/OnlineChain.h"
#include "online/RankingPage.h"
#include "platform/GameServiceClient.h"

namespace core {
class PlayerPrefsManager;
}
namespace platform {
class Browser;
class Clock;
class HttpClient;
struct LinkSettings;
}  // namespace platform
namespace shell {
class PopUpObjectManager;
class RedDotManager;
}  // namespace shell

namespace online {

class PostBoxManager;

// The game's client of the game service ("PlayNanoo"): who the player is, the mailbox and
// its check, coupons, the cloud copy of the save, the three rankings, invites, the notice
// banner and the service's forum and help desk. It also runs the answers of every online
// call: it polls the HTTP client once a frame, so answers arrive on the main loop between
// two of the game's steps.
class PlayNANOOExample : public engine::SceneSingleton<PlayNANOOExample>, public RankingService {
 public:
  static constexpr std::string_view kObjectName = "PlayNanoo";
  // Mail the game sends itself keeps this long.
  static constexpr int kMailDays = 365;
  static constexpr int kRankingLimit = 49;

  static constexpr std::string_view kCouponUsed = "쿠폰이 사용되었습니다 우편함을 확인해주세요.";
  static constexpr std::string_view kCouponRefused = "이미 사용하였거나 잘못된 쿠폰 번호입니다.";
  static constexpr std::string_view kSaved = "데이터가 정상적으로 저장되었습니다.";
  static constexpr std::string_view kSaveFailed =
      "서버 데이터 저장 오류. 앱 재실행 후 다시 시도해주세요.";
  static constexpr std::string_view kNothingSaved = "저장된 데이터가 존재하지 않습니다.";
  static constexpr std::string_view kUnreadableCopy = "저장된 데이터를 읽을 수 없습니다.";
  static constexpr std::string_view kClaimFailed = "우편을 받지 못했습니다. 다시 시도해주세요.";
  static constexpr std::string_view kUnreachable =
      "서버에 연결할 수 없습니다. 잠시 후 다시 시도해주세요.";
  static constexpr std::string_view kMailboxFailed = "우편함을 불러오지 못했습니다.";
  static constexpr std::string_view kInviteTitle = "투그라의 세계에 초대합니다.";
  static constexpr std::string_view kNoNotice = "새로운 공지사항이 없습니다.";

  struct Neighbours {
    core::PlayerPrefsManager& prefs;
    platform::GameServiceClient& service;
    shell::PopUpObjectManager& popUps;     // the messages and the cloud-data check
    engine::Node* waitOverlay = nullptr;   // "IN_APP", held while a call the player waits on runs
    const platform::LinkSettings& links;   // the ranking tables, the forum and help desk
    platform::HttpClient* http = nullptr;  // polled once a frame; null: someone else does
    platform::Browser* browser = nullptr;  // the forum, help desk and share links
    platform::Clock* clock = nullptr;      // the moments of cloud saves; null: the machine's
    shell::RedDotManager* redDots = nullptr;  // the mailbox dots
  };

  explicit PlayNANOOExample(Neighbours neighbours);

  // Fields, wired by the builder ----------------------------------------------------------
  engine::TextInput* InputText = nullptr;  // the coupon code
  engine::Node* couponWindow = nullptr;
  engine::Node* mailboxWindow = nullptr;
  engine::TextLabel* mailboxStatus = nullptr;  // "no mail" or why the list failed
  PostBoxManager* postBoxManager = nullptr;
  RankingPage* rankingPage = nullptr;
  engine::Node* cloudWindow = nullptr;
  engine::Node* conflictWindow = nullptr;  // the question before a load over a further save
  engine::TextLabel* conflictText = nullptr;
  engine::Node* noticeWindow = nullptr;
  engine::TextLabel* noticeText = nullptr;
  // Mailbox rows of the last listing: uid, item code, item count, message.
  std::array<std::array<std::string, 4>, 100> tmpUID;
  // The support panel's identity inputs (debug builds only).
  engine::TextInput* userID = nullptr;
  engine::TextInput* userName = nullptr;
  std::string userid;
  // Told when the support panel has switched the player's identity (the account service
  // logs in again with it).
  std::function<void()> onIdentityChanged;
  core::DoubleToStringNum dts;

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // The mailbox ---------------------------------------------------------------------------
  // Mails the player an item the server owes (a coupon's, a PVP reward) for 365 days; on
  // success checks the mailbox. done, if given, hears the outcome.
  void PostboxItemSend(std::string code, std::int64_t amount, std::string msg,
                       std::function<void(platform::Remote<base::Done>)> done = {});
  // The access event, then the list: the mailbox dots show while it holds anything.
  void PostboxCheck();
  // Opens the mailbox and lists it into cards.
  void Postbox();
  void ClosePostbox();
  // Claims one item; its card leaves the list at once.
  void PostboxItemUse(std::string uid);
  // Grants a claimed item by its code; an unknown code grants and shows nothing.
  void CouponCheak(std::string_view code, std::int64_t count);

  // Coupons -------------------------------------------------------------------------------
  void OpenCoupon();
  void CloseCoupon();
  // Redeems the typed code; the items arrive by mail.
  void Coupon();

  // The cloud copy ------------------------------------------------------------------------
  void OpenCloud();
  void CloseCloud();
  void StorageSave();
  // Downloads the copy; over a save that is further along it first asks.
  void StorageLoad();
  void StorageLodeForCheack();
  void StorageSaveForCheack();
  // At quit: uploads the copy silently, only when the cloud holds none or this device saved
  // or loaded the one it holds.
  void StorageSaveForBuy();
  // The answers to the question before a load.
  void ConfirmCloudLoad();
  void CancelCloudLoad();

  // Rankings ------------------------------------------------------------------------------
  void RankingRecordMattzip() override;
  void RankingRecordMuganTop() override;
  void RankingRecordMinini();
  void RankingMatt() override;
  void RankingMuganTop() override;
  void RankingMini() override;
  void RankingAddItem(std::string_view nick, std::string_view score, int index);

  // The rest of the service ---------------------------------------------------------------
  // The notice banner, when the service has a notice; asked before the player is known, it
  // opens once they are. evenWhenEmpty (the menu's button) says so when there is none.
  void OpenBanner(bool evenWhenEmpty = false);
  void CloseBanner();
  void OpenForum();
  void OpenForumViewIndex(std::string_view address);
  void OpenHelpDesk();
  void Invite(std::string inviteCode);
  // The support panel's identity switch (debug builds only): the typed id and name become
  // the player's on both services and the game services. It writes nothing to the cloud.
  void DATACHAGE();

  // True once the player is known to the service (the sign-in has ended).
  bool identified() const { return identified_; }
  // The wait overlay as every online chain of the scene shares it.
  WaitOverlay& waitOverlay() { return overlay_; }

 private:
  engine::Routine Identify();
  void ShowMessage(std::string_view text);
  void SetMailDots(bool shown);
  void ListMailbox(std::uint64_t run);
  void ApplyCloudCopy(std::string text, std::int64_t version);
  void AskBeforeLoad(const ReadCloudCopy& read, std::string text, std::int64_t version);
  void RankingList(const std::string& table, int index);
  void RecordScore(const std::string& table, std::int64_t score, std::string tag);
  void OpenLink(const std::string& address);
  std::int64_t NowMs() const;
  std::string DateText(std::int64_t ms) const;

  core::PlayerPrefsManager& prefs_;
  platform::GameServiceClient& service_;
  shell::PopUpObjectManager& popUps_;
  WaitOverlay overlay_;
  const platform::LinkSettings& links_;
  platform::HttpClient* http_;
  platform::Browser* browser_;
  platform::Clock* clock_;
  shell::RedDotManager* redDots_;

  Chain claim_{"mail claim"};
  Chain coupon_{"coupon"};
  Chain cloud_{"cloud save or load"};
  Chain ranking_{"ranking list"};
  Chain mailbox_{"mailbox list"};
  bool identified_ = false;
  bool bannerWanted_ = false;
  // The download waiting for the player's answer to the question.
  std::optional<std::pair<std::string, std::int64_t>> pendingLoad_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// Sends the best results the save stores to the running game's service; nothing when it has
// none. It keeps no state, so one serves every game and scene of the process.
class NanooBestResults final : public core::BestResultReporter {
 public:
  void RankingRecordMuganTop(int floor) override;
  void RankingRecordMinini(int combo) override;
};

// The toughness table's scores as some services write them, in exponent form
// (1.2345678901234E+15), back to whole digits (1234567890123400); other texts as they are.
std::string ToughnessScoreText(std::string_view score);

}  // namespace online
