#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <string_view>

#include "core/shared_instance.h"

// The store platform that the build is made for, and the application's version.
class SystemInfoManager : public Tallowen::SharedInstance<SystemInfoManager> {
 public:
  enum class PlatformType : std::int32_t {
    Google = 0,
    Amazon = 1,
    Samsung = 2,
    iOS = 3,
    Windows = 4,
    Mac = 5,
    Editor = 6
  };
  BOOST_DESCRIBE_NESTED_ENUM(PlatformType, Google, Amazon, Samsung, iOS, Windows, Mac, Editor)

  // The platform that the build setting TALLOWEN_PLATFORM names.
  static PlatformType BuildPlatform();

  // Another platform than the build's lets tests run the code of the other platforms.
  explicit SystemInfoManager(PlatformType platform = BuildPlatform()) : platform_(platform) {}

  // The build's platform while no manager exists.
  static PlatformType Platform();
  static bool IsRunningOnMac() { return false; }

 private:
  PlatformType platform_;
};

struct CurrentBundleVersion {
  static constexpr std::string_view version = "2.7.2 (20702157)";
  static constexpr std::int32_t versionCode = 20702157;
};
