/*
 * Registers the logout step that clears the coupon cell heights.
 */
#include "ItemServices.h"

#include "ItemScreens.h"
#include "LogoutResets.h"

void installItemServices() {
  logoutResets().set(LogoutStep::ShopCoupons, [] { ShopCouponLayer::s_mCellHeight.clear(); });
}
