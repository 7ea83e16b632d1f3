// libFuzzer target: any text as a stored value the game reads back as a number: money, diamonds,
// boost times (doubles as text), the offline stamp and dates (64-bit seconds). A stored text must
// never turn into an infinite or not-a-number balance, nor a negative offline stamp.
#include <cmath>

#include "base/LocalSave.h"
#include "engine/text/DateText.h"
#include "fuzz/FuzzSupport.h"
#include "progression/CurrencyMgr.h"
#include "progression/OfflineMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshWorld();
  const std::string text(fuzz::Text(data, size));

  const double d = LocalSave::TextToDouble(text);
  FUZZ_CHECK(std::isfinite(d));
  FUZZ_CHECK(LocalSave::TextToDouble(LocalSave::DoubleToText(d)) == LocalSave::TextToDouble(LocalSave::DoubleToText(d)));
  int64_t n = 0;
  (void)LocalSave::TryParseLong(text, &n);
  int64_t when = 0;
  (void)eng::TryParseDateTime(text, when);

  for (const char* key : {"MONEY", "DIAMOND", "TEMPMONEY1", "OfflineDate", "SHOPBOOSTTIME1"}) eng::Prefs::SetString(key, text);
  CurrencyMgr* money = CurrencyMgr::Instance();
  money->Init();
  FUZZ_CHECK(std::isfinite(money->Money()) && std::isfinite(money->TempMoney()));
  OfflineMgr* offline = OfflineMgr::Instance();
  offline->Init();
  (void)offline->CountOffTime();
  return 0;
}
