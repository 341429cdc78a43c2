// A fresh folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace pelorin::teste {

class PastaTemporaria : public ::testing::Test {
 public:
  // Removes the folder of the test running now, if it has one: a test that gives up on work
  // that never ends (no_prazo.hpp) ends its process without its TearDown, and that work may be
  // filling the folder.
  static void apagar_a_do_teste_atual() {
    if (!atual_.empty()) apagar(atual_);
  }

 protected:
  void SetUp() override {
    std::string modelo = (std::filesystem::temp_directory_path() / "pelorin-teste-XXXXXX").string();
    ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
    pasta_ = modelo;
    atual_ = pasta_;
  }
  void TearDown() override {
    apagar(pasta_);
    atual_.clear();
  }
  std::filesystem::path pasta_;

 private:
  static void apagar(const std::filesystem::path& pasta) {
    std::error_code ec;
    std::filesystem::permissions(pasta, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(pasta, ec);
  }
  inline static std::filesystem::path atual_;
};

}  // namespace pelorin::teste
