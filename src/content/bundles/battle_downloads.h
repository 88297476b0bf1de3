#pragma once

/// Whether a battle may download whatever it asks for, or only what the streaming catalogue allows, as the content
/// manager asks at the start of each change to a battle. The area that sets battles up registers it where it is
/// defined: `const engine::Registered<BattleDownloads> s_Downloads{{"Chapters", &MayDownloadFreely}};`. The first by
/// name answers; without one, a battle may.
struct BattleDownloads {
    const char* Name;
    bool (*MayDownloadFreely)();
};
