#pragma once

#include "BimsyOverlay.h"
#include "GameState.h"
#include "core/ChipLog.h"
#include "core/GameRules.h"
#include "files/GameSaveFiles.h"
#include "map/MapRoulette.h"
#include "map/StageMap.h"
#include "memories/MemoriesGallery.h"
#include "menus/PauseMenu.h"
#include "menus/RankingView.h"
#include "menus/VolumePopup.h"
#include "remote/PhoneRemote.h"
#include "remote/RemoteOffer.h"
#include "share/ShareCard.h"
#include "sound/GameSound.h"
#include "sprites/GameSprites.h"
#include "story/GameLanguage.h"
#include "story/GameStory.h"
#include "text/GlyphFont.h"

/*  BimsyOverlay with the parts whose read-only views it hands out: for the tools and tests that
    read them (the coffee window needs none of them and includes the face alone). */
