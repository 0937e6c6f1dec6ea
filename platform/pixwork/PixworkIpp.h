// PixworkIpp.h - the image library's accelerated primitives: whether it has them and whether they are used.
#pragma once

// Whether the image library has accelerated primitives; whether they are used (the low byte), and the switch,
// which does nothing where the library lacks them.
bool pwx_has_ipp();
int pwx_get_ipp();
void pwx_set_ipp(bool on);
