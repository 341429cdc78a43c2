/*
 * Checks against real files that one sweep deletes the files still noted in the registry, spares
 * one that was forgotten beforehand, and leaves the registry empty and closed to new entries.
 */
#include "celular/src/comum/temporarios.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "nucleo/tests/apoio/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;

class Temporarios : public pelorin::teste::PastaTemporaria {};

TEST_F(Temporarios, ApagaOsRegistradosEDeixaOsEsquecidos) {
  pelorin::RegistroTemporarios r;
  for (const char* n : {"a.db", "b.db", "c.db"}) std::ofstream(pasta_ / n) << "x";
  EXPECT_TRUE(r.registrar(pasta_ / "a.db"));
  EXPECT_TRUE(r.registrar(pasta_ / "b.db"));
  EXPECT_TRUE(r.registrar(pasta_ / "c.db"));
  EXPECT_TRUE(r.registrar(pasta_ / "sumiu.db"));  // already gone: nothing to report
  // Forgetting drops only the note, not the file, which is why c.db must still exist after the
  // sweep.
  r.esquecer(pasta_ / "c.db");
  r.apagar_todos();
  EXPECT_FALSE(fs::exists(pasta_ / "a.db"));
  EXPECT_FALSE(fs::exists(pasta_ / "b.db"));
  EXPECT_TRUE(fs::exists(pasta_ / "c.db"));
  EXPECT_TRUE(r.registrados().empty());
  r.apagar_todos();  // twice is harmless
  EXPECT_FALSE(r.registrar(pasta_ / "tarde.db"));  // the program is ending: nothing more is noted
  EXPECT_TRUE(r.registrados().empty());
}

}  // namespace
