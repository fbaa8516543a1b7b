#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// The sender id of the game's own letters, which no user has.
inline constexpr const char* GAME_SENDER = "0";

/// Puts a letter into the player's mailbox and returns it, as "mailGetAll" lists it. The player is not told.
Json postLetter(Call& call, std::string_view type, const Json& params, const Json& reward,
                std::string_view senderId = GAME_SENDER, std::string_view message = {});

/// Moves every letter of the user's mailbox that many seconds into the past.
void backdateMail(Json user, int64_t seconds);

/// Puts the game's own letter into the receiver's mailbox and tells the receiver by "newMail".
void sendGameLetter(Call& call, Json receiver, std::string_view type, const Json& params, const Json& reward,
                    std::string_view message = {});

/// As `sendGameLetter`, for a letter of what ended at `ended` and is paid only now, at the receiver's first
/// call since: a day or a season that the sandbox turned late. It bears that date, as it would have.
void sendLateGameLetter(Call& call, int64_t ended, Json receiver, std::string_view type, const Json& params,
                        const Json& reward);

/// Puts a letter from the player into the receiver's mailbox, names the player among its senders and tells
/// the receiver by "newMail".
void sendLetter(Call& call, Json receiver, std::string_view type, const Json& params, const Json& reward);

} // namespace velmora::sandbox
