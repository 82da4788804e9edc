/*
 * Pay and Spend follow one path: validate the amount, read the stored balance with Balance, then
 * give the new total to Write. Write puts it into the currency's stored form and replaces it with
 * what that form really holds, so the Payment and the listeners get the same figure. A refusal
 * returns before a preference is set, and a write that leaves the stored form unchanged is not
 * announced.
 */
#include "core/Purse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/NumberText.h"

namespace core {
namespace {

base::Expected<double> Amount(const base::Expected<std::string>& text,
                              const DoubleToStringNum& dts) {
  if (!text) return text.error();
  return dts.PanByulGi(*text);
}

// Zero passes, so a free purchase runs as an ordinary Spend; NaN and the infinities fail the first
// test.
bool IsAmount(double value) { return std::isfinite(value) && value >= 0.0; }

}  // namespace

std::string_view Purse::Name(Currency currency) {
  switch (currency) {
    case Currency::Gold:
      return "gold";
    case Currency::Diamond:
      return "diamonds";
    case Currency::Gupbap:
      return "gupbap";
    case Currency::Ssalbap:
      return "ssalbap";
    case Currency::Key:
      return "keys";
    case Currency::Ticket:
      return "tickets";
  }
  return "?";
}

base::Expected<double> Purse::Balance(Currency currency) const {
  switch (currency) {
    case Currency::Gold:
      return Amount(prefs_.gold(), prefs_.dts);
    case Currency::Gupbap:
      return Amount(prefs_.gupbap(), prefs_.dts);
    case Currency::Ssalbap:
      return Amount(prefs_.ssalbap(), prefs_.dts);
    case Currency::Diamond:
      return static_cast<double>(prefs_.dDiamond());
    case Currency::Key:
      return static_cast<double>(prefs_.key());
    case Currency::Ticket:
      return static_cast<double>(prefs_.ticket());
  }
  return base::Error{"no such currency"};
}

// The caller fills payment.before first: the text and whole-number cases compare with it to set
// payment.changed.
base::Status Purse::Write(Currency currency, double balance, Payment& payment) {
  switch (currency) {
    case Currency::Gold:
    case Currency::Gupbap:
    case Currency::Ssalbap: {
      const std::string before = FormatF0(payment.before);
      const std::string after = FormatF0(balance);
      // Compared as texts, since that is what is stored: paying 0.3 onto 100 gives "100" both
      // times, so changed is false and payment.after is 100.
      payment.changed = after != before;
      if (currency == Currency::Gold) prefs_.set_gold(after);
      if (currency == Currency::Gupbap) prefs_.set_gupbap(after);
      if (currency == Currency::Ssalbap) prefs_.set_ssalbap(after);
      // What the text holds, which is what every later read gives back.
      balance = prefs_.dts.PanByulGi(after).value_or(balance);
      break;
    }
    case Currency::Diamond: {
      const float diamonds = static_cast<float>(balance);
      if (!std::isfinite(diamonds)) return base::Error{"the diamonds would pass the float range"};
      // Compared as floats: 16777216 plus 1 rounds back to 16777216, so that payment changes
      // nothing.
      payment.changed = diamonds != prefs_.dDiamond();
      prefs_.set_dDiamond(diamonds);
      // The text copy the snapshot and older saves read.
      prefs_.set_diamond(GeneralTextOfFloat(diamonds));
      balance = diamonds;
      break;
    }
    case Currency::Key:
    case Currency::Ticket: {
      // The cap is applied before the cast because converting a double outside the int32 range is
      // undefined. Fractions are dropped: 5 keys less a price of 1.5 leaves 3.
      const std::int32_t whole = static_cast<std::int32_t>(
          std::min(std::floor(balance), static_cast<double>(SavedPrefs::kWalletCap)));
      const std::int32_t before = static_cast<std::int32_t>(payment.before);
      payment.changed = whole != before;
      currency == Currency::Key ? prefs_.set_key(whole) : prefs_.set_ticket(whole);
      balance = whole;
      break;
    }
  }
  payment.after = balance;
  // Comes after the setters, so a listener that asks for Balance sees the new value.
  if (payment.changed) Announce(currency, balance);
  return base::Ok();
}

base::Expected<Purse::Payment> Purse::Pay(Currency currency, double amount) {
  if (!IsAmount(amount)) {
    return base::Error{"cannot pay " + FormatGeneral(amount) + " " + std::string(Name(currency))};
  }
  base::Expected<double> balance = Balance(currency);
  if (!balance) return balance.error();
  Payment payment;
  payment.before = *balance;
  if (base::Status written = Write(currency, *balance + amount, payment); !written) {
    return written.error();
  }
  return payment;
}

base::Expected<bool> Purse::Spend(Currency currency, double price) {
  if (!IsAmount(price)) {
    return base::Error{"cannot charge " + FormatGeneral(price) + " " + std::string(Name(currency))};
  }
  base::Expected<double> balance = Balance(currency);
  if (!balance) return balance.error();
  // An exact match is enough: 50 pays a price of 50 and leaves 0.
  if (*balance < price) return false;
  Payment payment;
  payment.before = *balance;
  if (base::Status written = Write(currency, *balance - price, payment); !written) {
    return written.error();
  }
  return true;
}

void Purse::Listen(std::weak_ptr<const void> owner, Listener listener) {
  listeners_.emplace_back(std::move(owner), std::move(listener));
}

void Purse::Announce(Currency currency, double balance) {
  std::erase_if(listeners_, [](const auto& entry) { return entry.first.expired(); });
  // Looping over listeners_ itself would break if Listen reallocated it; one added during the
  // round first hears the next change.
  const auto listeners = listeners_;  // a listener may add another
  for (const auto& [owner, listener] : listeners) {
    // Tested again because an earlier listener in this round may have destroyed a later one's
    // owner.
    if (!owner.expired()) listener(currency, balance);
  }
}

}  // namespace core
