/*
 * Runs the player's online features over one game service client: mailbox, coupons, cloud copy,
 * rankings, notices and links. Control starts in Awake, which waits for the sign-in, names the
 * player to the service and then sets identified_, which the quit-time save and the banner depend
 * on. Calls the player waits on run as chains: starting one yields a run number, and an answer
 * whose run the chain no longer accepts is dropped. Redeemed coupons become mail, and claimed mail
 * becomes currency in the purse. Manual saves, loads and the summary check share the chain cloud_,
 * while the quit-time save runs outside it.
 */
#include "online/PlayNANOOExample.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/NodeEdits.h"
#include "engine/Report.h"
#include "online/GPGSManager.h"
#include "online/MailItems.h"
#include "online/PostBoxManager.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Links.h"
#include "platform/RemoteValues.h"
#include "shell/PopUpObjectManager.h"
#include "shell/RedDotManager.h"

namespace online {
namespace {

using platform::Remote;
using platform::RemoteError;

// Must not exceed the row count of tmpUID, which ListMailbox fills by index up to this limit.
constexpr std::size_t kMailRows = 100;
constexpr std::string_view kBackupFailed = "현재 데이터를 보관하지 못해 불러오지 않았습니다.";
constexpr std::string_view kNoMail = "받을 우편이 없습니다.";
constexpr std::string_view kIdentityRefused = "계정 정보를 바꾸지 못했습니다.";

// The longest whole number a double holds exactly; toughness beyond it is sent as that.
constexpr double kLargestExactScore = 9007199254740992.0;

std::string Describe(const RemoteError& error) { return error.Describe(); }

// Drops every double quote, not just an enclosing pair, so the stored texts that pass through here
// cannot rely on quotes inside them: "a"b" comes out as ab.
std::string WithoutQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '"') out += c;
  }
  return out;
}

// Each search resumes where the last piece was cut out, so a match that starts before that seam is
// not found: erasing "ab" from "aabb" leaves "ab". The part must not be empty, because an empty
// match never advances and the loop would not end.
std::string Erased(std::string text, std::string_view part) {
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

}  // namespace

// Works on the text alone, without going through a double, so no digit is rounded. It drops the
// exponent and the point and then appends zeros.
std::string ToughnessScoreText(std::string_view score) {
  std::string text(score);
  // The zeros make up the difference between the exponent and thirteen fraction digits: E+15 needs
  // two more, E+14 one, E+13 none. A mantissa must therefore carry thirteen digits after its point
  // for the result to have the right magnitude.
  const struct {
    std::string_view exponent;
    std::string_view zeros;
  } kForms[] = {{"E+15", "00"}, {"E+14", "0"}, {"E+13", ""}};
  for (const auto& form : kForms) {
    // The first form found decides and returns; a text with another exponent, such as E+16, falls
    // through the loop and comes back unchanged.
    if (text.find(form.exponent) == std::string::npos) continue;
    return Erased(Erased(std::move(text), form.exponent), ".") + std::string(form.zeros);
  }
  return text;
}

// Keeps references to the save, the service, the pop-ups and the links, so those must outlive this
// object. The pointers may be null, and each use of http_, browser_, clock_ and redDots_ checks
// for that.
PlayNANOOExample::PlayNANOOExample(Neighbours neighbours)
    : prefs_(neighbours.prefs),
      service_(neighbours.service),
      popUps_(neighbours.popUps),
      overlay_(neighbours.waitOverlay),
      links_(neighbours.links),
      http_(neighbours.http),
      browser_(neighbours.browser),
      clock_(neighbours.clock),
      redDots_(neighbours.redDots) {}

// The identity waits on the sign-in, so it runs as a routine and Awake returns before the player
// is known.
void PlayNANOOExample::Awake() { StartRoutine(Identify()); }

void PlayNANOOExample::Update() {
  if (http_) http_->Poll();
}

engine::Routine PlayNANOOExample::Identify() {
  // Never as "test": the id is only the player's once the sign-in has ended.
  co_await engine::Until{[] { return GPGSManager::IsSignInDone(); }};
  service_.SetIdentity(GPGSManager::GetLocalUserId(), GPGSManager::GetLocalUserName(), "ko");
  service_.Identify(WhileAlive(alive_, [this](Remote<base::Done> done) {
    if (!done) {
      engine::LogWarning("PlayNanoo: identity: " + Describe(done.error()));
      return;
    }
    // Set before the banner is opened: OpenBanner reads this flag, and while it is false it would
    // only note the wish again.
    identified_ = true;
    service_.Access(WhileAlive(alive_, [](Remote<base::Done> access) {
      if (!access) engine::LogWarning("PlayNanoo: access: " + Describe(access.error()));
    }));
    // The exchange clears the wish as it reads it, so a banner asked for early opens once and not
    // again on a later identification.
    if (std::exchange(bannerWanted_, false)) OpenBanner();
  }));
}

void PlayNANOOExample::OnApplicationFocus(bool focused) {
  // Only a return to the game counts as an access; losing focus sends nothing, and neither does a
  // player without an identity.
  if (!focused || !service_.hasIdentity()) return;
  service_.Access(WhileAlive(alive_, [](Remote<base::Done> access) {
    if (!access) engine::LogWarning("PlayNanoo: access: " + Describe(access.error()));
  }));
}

void PlayNANOOExample::OnApplicationQuit() { StorageSaveForBuy(); }

void PlayNANOOExample::ShowMessage(std::string_view text) { popUps_.ShowWarnnigProcess(text); }

// The clock counts in microseconds while cloud copies and sync marks use milliseconds, hence the
// division. The machine's clock is declared outside the choice so that the reference to it stays
// valid until the return.
std::int64_t PlayNANOOExample::NowMs() const {
  platform::SystemClock machine;
  platform::Clock& clock = clock_ ? *clock_ : machine;
  return clock.NowUnixMicros() / 1000;
}

// Zero or less means no known moment and gives a dash. Otherwise the milliseconds go back to the
// clock's microseconds and are shown in local time, to the minute.
std::string PlayNANOOExample::DateText(std::int64_t ms) const {
  if (ms <= 0) return "-";
  platform::SystemClock machine;
  platform::Clock& clock = clock_ ? *clock_ : machine;
  const platform::CivilTime t = clock.LocalTime(ms * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

// --- the mailbox -----------------------------------------------------------------------------

void PlayNANOOExample::PostboxItemSend(std::string code, std::int64_t amount, std::string msg,
                                       std::function<void(Remote<base::Done>)> done) {
  // The code and amount are copied into the callback because the answer comes after this call has
  // returned and the warning still names them.
  service_.MailSend(
      code, amount, kMailDays, std::move(msg),
      WhileAlive(alive_, [this, code, amount, done = std::move(done)](Remote<base::Done> sent) {
        if (sent) {
          PostboxCheck();
        } else {
          engine::LogWarning("PlayNanoo: mail of " + code + " x" + std::to_string(amount) + ": " +
                             Describe(sent.error()));
        }
        // Comes last because it moves the outcome away, and the warning above still reads the
        // error from it. On success the mailbox check has already been started by then.
        if (done) done(std::move(sent));
      }));
}

void PlayNANOOExample::SetMailDots(bool shown) {
  if (!redDots_) return;
  if (shown) {
    redDots_->PostDotOn0();
    redDots_->PostDotOn1();
  } else {
    redDots_->PostDotOff0();
    redDots_->PostDotOff1();
  }
}

void PlayNANOOExample::PostboxCheck() {
  if (!service_.hasIdentity()) return;
  // The list is asked for inside the answer to the access event, so the two calls stay in order.
  // If either fails, the dots keep the state they had.
  service_.Access(WhileAlive(alive_, [this](Remote<base::Done> access) {
    if (!access) {
      engine::LogWarning("PlayNanoo: access: " + Describe(access.error()));
      return;
    }
    service_.MailList(
        WhileAlive(alive_, [this](Remote<std::vector<platform::GameServiceClient::MailItem>> list) {
          if (!list) {
            engine::LogWarning("PlayNanoo: mailbox check: " + Describe(list.error()));
            return;
          }
          SetMailDots(false);
          if (!list->empty()) SetMailDots(true);
        }));
  }));
}

void PlayNANOOExample::Postbox() {
  engine::SetShown(mailboxWindow, true);
  // Old cards go before the request is sent, so the window does not show the previous list while
  // the new one is on its way.
  if (postBoxManager) postBoxManager->ReturnAll();
  engine::SetText(mailboxStatus, "");
  // Restart rather than Begin: opening the mailbox again replaces a listing still under way, and
  // ListMailbox drops the older answer by its run number.
  const std::uint64_t run = mailbox_.Restart(
      *this, &overlay_, [this] { engine::SetText(mailboxStatus, std::string(kMailboxFailed)); });
  ListMailbox(run);
}

void PlayNANOOExample::ListMailbox(std::uint64_t run) {
  service_.MailList(WhileAlive(
      alive_, [this, run](Remote<std::vector<platform::GameServiceClient::MailItem>> list) {
        if (!mailbox_.End(run)) return;
        if (!list) {
          engine::LogWarning("PlayNanoo: mailbox: " + Describe(list.error()));
          engine::SetText(mailboxStatus, std::string(kMailboxFailed));
          return;
        }
        // Cleared again on arrival, so the cards of this answer start from an empty list.
        if (postBoxManager) postBoxManager->ReturnAll();
        std::size_t row = 0;
        for (const auto& item : *list) {
          // Keeps row inside tmpUID. With 130 mails, rows 0 to 99 are filled and the other 30 get
          // neither a row nor a card in this listing.
          if (row == kMailRows) break;
          tmpUID[row] = {item.uid, item.itemCode, std::to_string(item.itemCount), item.message};
          if (postBoxManager) {
            // The card hands its uid back when the player takes it, which leads into
            // PostboxItemUse.
            postBoxManager->AddCard(item.uid, item.itemCode, item.itemCount, item.message,
                                    [this](std::string uid) { PostboxItemUse(std::move(uid)); });
          }
          ++row;
        }
        engine::SetText(mailboxStatus, row == 0 ? std::string(kNoMail) : std::string());
        // The full listing also settles the dots, so no separate check is needed after opening the
        // mailbox.
        SetMailDots(row > 0);
      }));
}

void PlayNANOOExample::ClosePostbox() {
  if (postBoxManager) postBoxManager->ReturnAll();
  engine::SetShown(mailboxWindow, false);
}

// Removes the card first, then claims the item, grants it through CouponCheak and checks the
// mailbox again for what is left.
void PlayNANOOExample::PostboxItemUse(std::string uid) {
  if (claim_.running()) return;  // one claim at a time; a second tap waits for the first
  if (postBoxManager && postBoxManager->Moderpos) {
    engine::Node& list = *postBoxManager->Moderpos;
    for (std::size_t i = 0; i < list.childCount(); ++i) {
      engine::Node* card = list.GetChild(i);
      // The uid is matched against the text of the card's child at index 3, so the card layout
      // must keep its uid label there. Inactive cards are passed over even if their old text still
      // matches.
      engine::Node* label = card->GetChild(3);
      const auto* text = label ? label->GetComponent<engine::TextLabel>() : nullptr;
      if (card->activeSelf() && text && text->text == uid) {
        postBoxManager->ReturnCard(*card);
        // Returning a card may change the list being walked, so the loop stops at the first match.
        break;
      }
    }
  }
  // Serves both the chain's failure and a refused claim. The card is already gone by then, so an
  // open mailbox is listed anew to bring back an item that is still unclaimed.
  const auto failed = [this] {
    ShowMessage(kClaimFailed);
    if (mailboxWindow && mailboxWindow->activeSelf()) Postbox();
  };
  const std::uint64_t run = claim_.Begin(*this, &overlay_, failed);
  service_.MailUse(
      uid,
      WhileAlive(alive_, [this, run, failed](Remote<platform::GameServiceClient::Grant> grant) {
        if (!claim_.End(run)) return;
        if (!grant) {
          engine::LogWarning("PlayNanoo: claim: " + Describe(grant.error()));
          failed();
          return;
        }
        CouponCheak(grant->itemCode, grant->itemCount);
        PostboxCheck();
      }));
}

// Handles claimed mail, despite its name. The checks run in order: known code, count within 1 to
// kMaxCount, payment accepted. Only then is the save committed and the message shown, so the
// player is not told of a grant that did not happen.
void PlayNANOOExample::CouponCheak(std::string_view code, std::int64_t count) {
  const MailItemKind* kind = FindMailItemKind(code);
  if (!kind) {
    engine::LogWarning("PlayNanoo: a claimed item of unknown code \"" + std::string(code) +
                       "\" grants nothing");
    return;
  }
  if (count < 1 || count > platform::GameServiceClient::kMaxCount) {
    (void)engine::Reported("PlayNanoo.CouponCheak",
                           "a claimed count out of range grants nothing: " + std::to_string(count));
    return;
  }
  base::Expected<core::Purse::Payment> paid =
      prefs_.purse().Pay(kind->currency, static_cast<double>(count));
  if (!paid) {
    (void)engine::Reported("PlayNanoo.CouponCheak", paid.error());
    return;
  }
  // The service has marked the item used: the grant must survive a power cut with it.
  prefs_.RequestDurableCommit();
  // The count sits between the kind's two text halves, so a claim of 5 reads as claimHead, 5,
  // claimTail.
  ShowMessage(std::string(kind->claimHead) + std::to_string(count) + std::string(kind->claimTail));
}

// --- coupons ---------------------------------------------------------------------------------

void PlayNANOOExample::OpenCoupon() { engine::SetShown(couponWindow, true); }

void PlayNANOOExample::CloseCoupon() { engine::SetShown(couponWindow, false); }

void PlayNANOOExample::Coupon() {
  // Without an input field the code is empty, and it is still sent for the service to judge. The
  // typed text is passed through with a limit of 64.
  const std::string code = InputText ? platform::RemoteText(InputText->text, 64) : std::string();
  const std::uint64_t run = coupon_.Begin(*this, &overlay_, [this] { ShowMessage(kUnreachable); });
  // A run of 0 means no chain was started, so nothing is sent. The cloud methods follow the same
  // rule.
  if (run == 0) return;
  service_.CouponUse(
      code, WhileAlive(alive_, [this, run](Remote<platform::GameServiceClient::Grant> grant) {
        // Only asks whether the run is current and does not end it: the chain has to stay open
        // through the mail that follows. The error path below and the mail's own answer each end
        // it.
        if (!coupon_.IsCurrent(run)) return;
        if (!grant) {
          coupon_.End(run);
          engine::LogWarning("PlayNanoo: coupon: " + Describe(grant.error()));
          // Tells a connection problem, where trying again may help, from a code the service
          // turned down.
          ShowMessage(grant.error().transport() ? kUnreachable : kCouponRefused);
          return;
        }
        // The coupon's items come by mail; its message waits until that mail is sent. A send
        // that fails can be tried again: the service answers the same coupon again until then.
        PostboxItemSend(grant->itemCode, grant->itemCount, "",
                        [this, run](Remote<base::Done> sent) {
                          if (!coupon_.End(run)) return;
                          if (!sent) {
                            ShowMessage(kUnreachable);
                            return;
                          }
                          // The field is cleared only after the mail was sent; on every failure
                          // the typed code stays there for another try.
                          if (InputText) InputText->SetText("");
                          CloseCoupon();
                          ShowMessage(kCouponUsed);
                        });
      }));
}

// --- the cloud copy --------------------------------------------------------------------------

void PlayNANOOExample::OpenCloud() { engine::SetShown(cloudWindow, true); }

void PlayNANOOExample::CloseCloud() { engine::SetShown(cloudWindow, false); }

void PlayNANOOExample::StorageSave() {
  // The chain starts before the copy is taken, so a save that cannot start does no work on the
  // save data.
  const std::uint64_t run = cloud_.Begin(*this, &overlay_, [this] { ShowMessage(kSaveFailed); });
  if (run == 0) return;
  base::Expected<CloudCopy> copy = TakeCloudCopy(prefs_, NowMs());
  if (!copy) {
    // No request goes out on this path, so no answer would end the chain; it has to be ended here.
    cloud_.End(run);
    (void)engine::Reported("PlayNanoo.StorageSave", copy.error());
    ShowMessage(kSaveFailed);
    return;
  }
  // The moment comes from the copy itself, not from the answer, so the stored sync time matches
  // the one inside the uploaded copy.
  const std::int64_t savedAt = copy->savedAtMs;
  service_.StorageSave(
      std::string(kCloudSaveKey), EncodeCloudCopy(*copy), std::nullopt,
      WhileAlive(alive_, [this, run, savedAt](Remote<platform::GameServiceClient::Saved> saved) {
        if (!cloud_.End(run)) return;
        if (!saved) {
          engine::LogWarning("StorageSave Fail: " + Describe(saved.error()));
          ShowMessage(kSaveFailed);
          return;
        }
        // The service counts versions in 64 bits and the save keeps 32, so the value is capped
        // before the cast: 3000000000 is stored as 2147483647. The same cap guards the other two
        // places that store a version.
        prefs_.set_CloudSaveVersion(static_cast<std::int32_t>(
            std::min<std::int64_t>(saved->version, std::numeric_limits<std::int32_t>::max())));
        prefs_.set_CloudSyncMs(std::to_string(savedAt));
        ShowMessage(kSaved);
        // The summary follows only after the main copy is accepted, so it is not uploaded for a
        // save that failed.
        StorageSaveForCheack();
      }));
}

// Uploads a second, separate entry that StorageLodeForCheack reads back. It shows the player
// nothing on failure, because the main copy is already stored by the time it runs.
void PlayNANOOExample::StorageSaveForCheack() {
  base::Expected<std::string> summary = prefs_.ZZoGGoMiDataSave();
  if (!summary) {
    (void)engine::Reported("PlayNanoo.StorageSaveForCheack", summary.error());
    return;
  }
  service_.StorageSave(std::string(kCloudSummaryKey), *summary, std::nullopt,
                       WhileAlive(alive_, [](Remote<platform::GameServiceClient::Saved> saved) {
                         if (!saved)
                           engine::LogWarning("StorageSave Fail: " + Describe(saved.error()));
                       }));
}

void PlayNANOOExample::StorageSaveForBuy() {
  // Before the service knows the player there is no account to save under, so quitting early
  // uploads nothing.
  if (!identified_) return;
  base::Expected<CloudCopy> copy = TakeCloudCopy(prefs_, NowMs());
  if (!copy) {
    (void)engine::Reported("PlayNanoo.StorageSaveForBuy", copy.error());
    return;
  }
  // Over the copy this device saved or loaded last, or where there is none: never over one
  // that another device put there since.
  const std::int64_t over = prefs_.CloudSaveVersion();
  const std::int64_t savedAt = copy->savedAtMs;
  service_.StorageSave(
      std::string(kCloudSaveKey), EncodeCloudCopy(*copy), over,
      WhileAlive(alive_, [this, savedAt](Remote<platform::GameServiceClient::Saved> saved) {
        if (!saved) {
          // A mismatch is an expected outcome here, not a fault. The stored version stays as it
          // was, so later quit-time saves are still compared against the copy this device knows.
          if (saved.error().refusedAs("VersionMismatch")) {
            engine::LogWarning("StorageSaveForBuy: the cloud holds a copy saved elsewhere; kept");
          } else {
            engine::LogWarning("StorageSaveForBuy: " + Describe(saved.error()));
          }
          return;
        }
        engine::Log("StorageSaveForBuy: saved");
        prefs_.set_CloudSaveVersion(static_cast<std::int32_t>(
            std::min<std::int64_t>(saved->version, std::numeric_limits<std::int32_t>::max())));
        prefs_.set_CloudSyncMs(std::to_string(savedAt));
        StorageSaveForCheack();
      }));
}

void PlayNANOOExample::StorageLoad() {
  const std::uint64_t run = cloud_.Begin(*this, &overlay_, [this] { ShowMessage(kNothingSaved); });
  if (run == 0) return;
  service_.StorageLoad(
      std::string(kCloudSaveKey), false,
      WhileAlive(alive_, [this, run](Remote<platform::GameServiceClient::Stored> stored) {
        if (!cloud_.End(run)) return;
        if (!stored) {
          engine::LogWarning("StorageLoad Fail: " + Describe(stored.error()));
          ShowMessage(kNothingSaved);
          return;
        }
        // The cleaned text is kept beside the decoded copy because the load may have to wait for
        // the player's answer; ApplyCloudCopy then decodes that text again.
        std::string text = WithoutQuotes(stored->value);
        base::Expected<ReadCloudCopy> read = DecodeCloudCopy(text);
        if (!read) {
          (void)engine::Reported("PlayNanoo.StorageLoad", read.error());
          ShowMessage(kUnreadableCopy);
          return;
        }
        const SaveSummary device = SummaryOfDevice(prefs_, NowMs());
        const SaveSummary cloud = SummaryOfCopy(*read);
        // The sync time is kept in the save as text, so it is read back to a number before the
        // comparison.
        const std::int64_t lastSync = platform::RemoteWhole(
            prefs_.CloudSyncMs(), 0, std::numeric_limits<std::int64_t>::max(), 0);
        // When the device is ahead, nothing is replaced yet: the text and version are set aside
        // and the player decides. Otherwise the copy is applied straight away.
        if (DeviceIsAhead(device, cloud, lastSync)) {
          AskBeforeLoad(*read, std::move(text), stored->version);
          return;
        }
        ApplyCloudCopy(std::move(text), stored->version);
      }));
}

void PlayNANOOExample::AskBeforeLoad(const ReadCloudCopy& read, std::string text,
                                     std::int64_t version) {
  // Builds the same block for both sides so they can be compared line by line. The floor is shown
  // as one less than stored and never below zero: 51 reads as 50, and 0 stays 0. An amount that
  // cannot be read shows as 0.
  const auto describe = [this](std::string_view title, const SaveSummary& s) {
    const double gupbap = dts.PanByulGi(s.gupbap).value_or(0.0);
    const double ssalbap = dts.PanByulGi(s.ssalbap).value_or(0.0);
    return std::string(title) + " (" + DateText(s.atMs) + ")\n맷집 " +
           dts.fDoubleToStringNumber(s.toughness) + " · 최고 " +
           std::to_string(std::max(0, s.floor - 1)) + "층\n다이아 " +
           dts.fDoubleToStringNumber(s.diamonds) + " · 국밥 " + dts.fDoubleToStringNumber(gupbap) +
           " · 쌀밥 " + dts.fDoubleToStringNumber(ssalbap) + " · 열쇠 " + std::to_string(s.keys);
  };
  engine::SetText(conflictText, describe("클라우드 데이터", SummaryOfCopy(read)) + "\n\n" +
                                    describe("이 기기의 데이터", SummaryOfDevice(prefs_, NowMs())) +
                                    "\n\n이 기기가 더 앞서 있습니다. 불러올까요?\n"
                                    "지금 데이터는 백업해 둡니다.");
  // Stored before the window appears, so its buttons have something to act on. A newer download
  // replaces one still waiting.
  pendingLoad_.emplace(std::move(text), version);
  engine::SetShown(conflictWindow, true);
}

void PlayNANOOExample::ConfirmCloudLoad() {
  if (!pendingLoad_) return;
  auto [text, version] = std::move(*pendingLoad_);
  // Moving out of an optional leaves it engaged, so it is reset by hand. That happens before the
  // load, which may reload the scene, and it makes a second confirmation do nothing.
  pendingLoad_.reset();
  engine::SetShown(conflictWindow, false);
  ApplyCloudCopy(std::move(text), version);
}

void PlayNANOOExample::CancelCloudLoad() {
  pendingLoad_.reset();
  engine::SetShown(conflictWindow, false);
}

// The order matters: decode, back up this device, write the extra keys and sync marks, commit, and
// restore last. A copy that cannot be read or a backup that fails ends the method before anything
// is changed.
void PlayNANOOExample::ApplyCloudCopy(std::string text, std::int64_t version) {
  base::Expected<ReadCloudCopy> read = DecodeCloudCopy(text);
  if (!read) {
    (void)engine::Reported("PlayNanoo.ApplyCloudCopy", read.error());
    ShowMessage(kUnreadableCopy);
    return;
  }
  // This device's save is kept first, importable with tugra-save, before anything of it is
  // replaced.
  base::Expected<std::string> backup = prefs_.SaveAllPrefsData();
  if (!backup) {
    (void)engine::Reported("PlayNanoo.ApplyCloudCopy", backup.error());
    ShowMessage(kBackupFailed);
    return;
  }
  platform::KeyValueStore& store = prefs_.Store();
  // Written before the extra keys, so the backup is in the store before values from the cloud copy
  // begin to replace this device's own.
  store.SetString(core::kKeptSnapshotKey, *backup);
  WriteExtraKeys(store, read->copy);
  prefs_.set_CloudSaveVersion(static_cast<std::int32_t>(
      std::min<std::int64_t>(version, std::numeric_limits<std::int32_t>::max())));
  prefs_.set_CloudSyncMs(std::to_string(read->copy.savedAtMs));
  prefs_.RequestDurableCommit();
  // A local weak pointer, because alive_ itself cannot be read once this object is destroyed.
  // After the restore no member may be touched until this has been checked.
  std::weak_ptr<char> alive = alive_;
  // The restore reloads the scene: this manager is gone after it unless it failed.
  base::Status loaded = prefs_.LoadAllPrefsData(read->copy.snapshot);
  if (!loaded && !alive.expired()) ShowMessage(kUnreadableCopy);
}

void PlayNANOOExample::StorageLodeForCheack() {
  const std::uint64_t run =
      cloud_.Begin(*this, &overlay_, [this] { popUps_.ShowDataCheackPop(false); });
  // Shares its chain with saving and loading, so the check does not run alongside either of them.
  if (run == 0) return;
  service_.StorageLoad(
      std::string(kCloudSummaryKey), false,
      WhileAlive(alive_, [this, run](Remote<platform::GameServiceClient::Stored> stored) {
        if (!cloud_.End(run)) return;
        if (!stored) {
          engine::LogWarning("StorageLodeForCheack Fail: " + Describe(stored.error()));
          popUps_.ShowDataCheackPop(false);
          return;
        }
        // The pop-up reports success only if the summary was both downloaded and taken into the
        // save; a failure at either step shows the negative form.
        if (base::Status kept = prefs_.ZZoGGoMiDataLoad(WithoutQuotes(stored->value)); !kept) {
          (void)engine::Reported("PlayNanoo.StorageLodeForCheack", kept.error());
          popUps_.ShowDataCheackPop(false);
          return;
        }
        popUps_.ShowDataCheackPop(true);
      }));
}

// --- rankings --------------------------------------------------------------------------------

void PlayNANOOExample::RecordScore(const std::string& table, std::int64_t score, std::string tag) {
  // Without an identity the score is dropped, not queued. The table name is copied into the
  // callback, since the answer arrives after the caller's reference may have ended.
  if (!service_.hasIdentity()) return;
  service_.RankingRecord(
      table, score, std::move(tag), WhileAlive(alive_, [table, score](Remote<base::Done> kept) {
        if (kept) {
          engine::Log("RankingRecord " + table + " " + std::to_string(score));
        } else {
          engine::LogWarning("RankingRecord " + table + ": " + Describe(kept.error()));
        }
      }));
}

void PlayNANOOExample::RankingRecordMattzip() {
  // The toughness is stored as text and read as a real number up to 3.4e38, far beyond what a
  // 64-bit integer can hold. It is therefore capped before the cast, which would otherwise be
  // undefined: 1234.7 is sent as 1234, and 1e20 as 9007199254740992.
  const double toughness = platform::RemoteReal(prefs_.Mat_Mattzip(), 0.0, 3.4e38, 0.0);
  RecordScore(links_.RANKING_MATTZIP,
              static_cast<std::int64_t>(std::floor(std::min(toughness, kLargestExactScore))), "0");
}

void PlayNANOOExample::RankingRecordMuganTop() {
  // The ranking takes one less than the stored value, as the conflict question does: 51 is sent as
  // 50, and 0 stays 0.
  RecordScore(links_.RANKING_MUGANTOP, std::max(0, prefs_.MaxGet_MuganTop() - 1), "2");
}

void PlayNANOOExample::RankingRecordMinini() {
  RecordScore(links_.RANKING_MINIGAME, std::max(0, prefs_.MaxGet_MiniGame()), "Mini");
}

// The index must stay paired with its table: 0 makes RankingList rewrite exponent scores as
// digits, and each index is passed on to the ranking page.
void PlayNANOOExample::RankingMatt() { RankingList(links_.RANKING_MATTZIP, 0); }
void PlayNANOOExample::RankingMuganTop() { RankingList(links_.RANKING_MUGANTOP, 1); }
void PlayNANOOExample::RankingMini() { RankingList(links_.RANKING_MINIGAME, 2); }

void PlayNANOOExample::RankingList(const std::string& table, int index) {
  // The last tab asked for wins: a late answer of another tab adds nothing.
  const std::uint64_t run = ranking_.Restart(*this, &overlay_);
  service_.RankingList(
      table, kRankingLimit,
      WhileAlive(alive_, [this, run, index](
                             Remote<std::vector<platform::GameServiceClient::RankingRow>> rows) {
        if (!ranking_.End(run)) return;
        if (!rows) {
          engine::LogWarning("PlayNanoo: ranking: " + Describe(rows.error()));
          return;
        }
        for (const auto& row : *rows) {
          // Only the toughness table goes through the exponent conversion; the other scores are
          // shown as the service wrote them. Rows are added in the order they arrive.
          RankingAddItem(row.nickname, index == 0 ? ToughnessScoreText(row.score) : row.score,
                         index);
        }
      }));
}

void PlayNANOOExample::RankingAddItem(std::string_view nick, std::string_view score, int index) {
  if (rankingPage) rankingPage->CardInit(nick, score, index);
}

// --- the rest of the service -----------------------------------------------------------------

void PlayNANOOExample::OpenBanner(bool evenWhenEmpty) {
  // Too early to ask the service, so only the wish is kept; Identify opens the banner once the
  // player is known.
  if (!identified_) {
    bannerWanted_ = true;
    return;
  }
  service_.Notice(WhileAlive(alive_, [this, evenWhenEmpty](Remote<std::string> text) {
    if (!text) {
      engine::LogWarning("PlayNanoo: notice: " + Describe(text.error()));
      // Only a player who asked for the notices hears of a failure; an automatic banner stays
      // quiet, both here and when the notice is empty.
      if (evenWhenEmpty) ShowMessage(kUnreachable);
      return;
    }
    if (text->empty() && !evenWhenEmpty) return;
    engine::SetText(noticeText, text->empty() ? std::string(kNoNotice) : *text);
    engine::SetShown(noticeWindow, true);
  }));
}

void PlayNANOOExample::CloseBanner() { engine::SetShown(noticeWindow, false); }

void PlayNANOOExample::OpenLink(const std::string& address) {
  if (!browser_) {
    engine::LogWarning("PlayNanoo: this build opens no links");
    return;
  }
  engine::ReportIfFailed("PlayNanoo.OpenLink", browser_->Open(address));
}

void PlayNANOOExample::OpenForum() { OpenLink(links_.FORUM_LINK); }

void PlayNANOOExample::OpenForumViewIndex(std::string_view address) {
  // A link that already has a query is extended with an ampersand, one without gets a question
  // mark. Escaping the address keeps its own separators from being read as further parameters.
  const char joint = links_.FORUM_LINK.find('?') == std::string::npos ? '?' : '&';
  OpenLink(links_.FORUM_LINK + joint + "view=" + platform::EscapeUrl(address));
}

void PlayNANOOExample::OpenHelpDesk() {
  const char joint = links_.HELPDESK_LINK.find('?') == std::string::npos ? '?' : '&';
  OpenLink(links_.HELPDESK_LINK + joint + "OptionTest1=ValueTest1&OptionTest2=ValueTest2");
}

void PlayNANOOExample::Invite(std::string inviteCode) {
  service_.Invite(
      std::move(inviteCode), WhileAlive(alive_, [this](Remote<std::string> url) {
        if (!url) {
          engine::LogWarning("PlayNanoo: invite: " + Describe(url.error()));
          ShowMessage(kUnreachable);
          return;
        }
        // The title and the invite address are joined and escaped as one piece, so the share link
        // receives both as a single value.
        OpenLink(links_.SHARE_LINK + platform::EscapeUrl(std::string(kInviteTitle) + " " + *url));
      }));
}

void PlayNANOOExample::DATACHAGE() {
  const std::string id = userID ? userID->text : std::string();
  const std::string name = userName ? userName->text : std::string();
  GPGSManager* signIn = GPGSManager::GetInstance();
  // The sign-in manager must accept the new identity first; a missing manager counts as a refusal.
  // On refusal nothing below runs, so the service and userid keep the previous player.
  base::Status switched =
      signIn ? signIn->SetUserDatata(id, name) : base::Status(base::Error{"no sign-in manager"});
  if (!switched) {
    (void)engine::Refused("PlayNanoo.DATACHAGE", switched.error().message);
    ShowMessage(kIdentityRefused);
    return;
  }
  userid = id;
  service_.SetIdentity(id, name, "ko");
  service_.Identify(WhileAlive(alive_, [this](Remote<base::Done> done) {
    if (!done) {
      engine::LogWarning("PlayNanoo: identity: " + Describe(done.error()));
      ShowMessage(kSaveFailed);
      return;
    }
    identified_ = true;
    ShowMessage(kSaved);
  }));
  // Runs at once, without waiting for the service to confirm the identity, so a listener must not
  // take the call as proof that identification succeeded.
  if (onIdentityChanged) onIdentityChanged();
}

// The floor passed in is not used: the manager reads the best value from the save, which must
// already hold the new result when this is called. The same goes for the combo below. Without a
// running manager nothing is sent.
void NanooBestResults::RankingRecordMuganTop(int) {
  if (PlayNANOOExample* nanoo = PlayNANOOExample::GetInstance()) nanoo->RankingRecordMuganTop();
}

void NanooBestResults::RankingRecordMinini(int) {
  if (PlayNANOOExample* nanoo = PlayNANOOExample::GetInstance()) nanoo->RankingRecordMinini();
}

}  // namespace online
