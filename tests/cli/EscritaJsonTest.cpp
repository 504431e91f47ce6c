// The one JSON writer of the command line: its layout, members in the order
// given, texts escaped, nested values kept as written.
#include <gtest/gtest.h>

#include "EscritaJson.h"

using namespace tuvo::cli;

namespace {

TEST(EscritaJson, WritesObjectsAndArraysInOneLayout) {
  EXPECT_EQ(TEscritaJson::Objeto().Escrever(), "{}");
  EXPECT_EQ(TEscritaJson::Lista().Escrever(), "[]");
  EXPECT_EQ(TEscritaJson::Objeto()
                .Inteiro("type", 1)
                .Texto("name", "PADARIA \"D'AVILA\"\t")
                .Logico("ok", false)
                .Json("total", "10.50")
                .Json("due", "null")
                .Json("list", ListaTextosJson({"a", "b"}))
                .Escrever(),
            "{\"type\": 1, \"name\": \"PADARIA \\\"D'AVILA\\\"\\t\", \"ok\": false, \"total\": 10.50, \"due\": null, "
            "\"list\": [\"a\", \"b\"]}");
  EXPECT_EQ(TEscritaJson::Lista().ItemJson("{}").ItemTexto("x").Escrever(), "[{}, \"x\"]");
}

}  // namespace
