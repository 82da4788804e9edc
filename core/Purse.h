#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Expected.h"
#include "core/SavedPrefs.h"

namespace core {

enum class Currency { Gold, Diamond, Gupbap, Ssalbap, Key, Ticket };

// The one road by which the player's balances change. A payment or a purchase writes the new
// balance in the store's own form (gold, gupbap and ssalbap as "f0" texts, diamonds in the
// float "dDiamond" with its text copy "diamond", keys and tickets as capped whole numbers),
// and announces it to whoever shows it. Nothing here commits: the save commits what a tick
// wrote at its end, so a payment and whatever marks it paid reach the disk together.
class Purse {
 public:
  // What a payment did: the balance before and after, and whether the stored text moved (an
  // amount too small for a balance that large leaves its text as it was).
  struct Payment {
    double before = 0.0;
    double after = 0.0;
    bool changed = false;
  };
  // The balance a view shows, announced after every change.
  using Listener = std::function<void(Currency, double balance)>;

  explicit Purse(SavedPrefs& prefs) : prefs_(prefs) {}
  Purse(const Purse&) = delete;
  Purse& operator=(const Purse&) = delete;

  // The stored balance; an error naming the key when its text is no amount.
  base::Expected<double> Balance(Currency currency) const;
  // Adds a finite, non-negative amount. Refused (nothing written) when the stored balance is
  // no amount or the amount is not a finite number of zero or more.
  base::Expected<Payment> Pay(Currency currency, double amount);
  // Takes the price when the balance covers it and answers true; answers false and changes
  // nothing when it does not. An error (nothing written) for a price that is not a finite
  // number of zero or more, or a stored balance that is no amount.
  base::Expected<bool> Spend(Currency currency, double price);

  // The listener hears every change while its owner lives; the purse forgets it afterwards.
  // The owner's token keeps the two free to go in either order when their scene is torn down.
  void Listen(std::weak_ptr<const void> owner, Listener listener);

  static std::string_view Name(Currency currency);

 private:
  base::Status Write(Currency currency, double balance, Payment& payment);
  void Announce(Currency currency, double balance);

  SavedPrefs& prefs_;
  std::vector<std::pair<std::weak_ptr<const void>, Listener>> listeners_;
};

}  // namespace core
