// The social screens and social statics the application core and the
// area's registration reach, gathered in one header: the chat window and
// faces, the social screen, the mail screen with its writing panel, the
// proposal panel and its result picture, the love tree, the nearby players
// and the invitations. Game thread only.
#pragma once

#include "CInviteLayer.h"
#include "ChatFaces.h"
#include "ChatNode.h"
#include "LocationBasedServiceLayer.h"
#include "LoveTreeLayer.h"
#include "MailLayer.h"
#include "MailWriteLayer.h"
#include "ProposeAnimNode.h"
#include "ProposeLayer.h"
#include "SocialLayer.h"
