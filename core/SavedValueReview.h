#pragma once

#include <string>
#include <string_view>

#include "base/Expected.h"
#include "platform/KeyValueStore.h"

namespace core {

// Where a stored value the game cannot use is kept for support: under key + "_unreadable",
// then "_unreadable2" ... "_unreadable1000", never over an earlier copy. Moves the entry there
// with its own type and removes it from its key, so the key reads as its default; returns the
// key it went to. An error, and nothing changes, when every copy key is taken.
base::Expected<std::string> SetAside(platform::KeyValueStore& store,
                                     const platform::KeyValueStore::Entry& entry);

// Looks at every saved key once, before the game reads any, and sets aside (see SetAside) what
// it cannot use: a value of another type than the key's, a float that is not finite, a number
// text that the game's parser refuses, and an amount of the wallet below zero. Each one is
// logged with its key, what it held and what the game uses instead. Returns how many were set
// aside. A later start finds the defaults and sets nothing aside again.
int ReviewSavedValues(platform::KeyValueStore& store);

}  // namespace core
