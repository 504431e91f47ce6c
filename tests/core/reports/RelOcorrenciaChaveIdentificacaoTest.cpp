// The texts of the identification-key listing: reasons on lines of their own
// and the key's mask by its length.
#include <gtest/gtest.h>

#include "reports/RelOcorrenciaChaveIdentificacao.h"

using RelChave = tuvo::TRelOcorrenciaChaveIdentificacao;

TEST(RelOcorrenciaChaveIdentificacao, EveryReasonStartsALine) {
  EXPECT_EQ(RelChave::QuebrarMotivos("Rejeitado. MOTIVO: PIS invalido motivo: data"),
            "Rejeitado. \nMOTIVO PIS invalido \nMOTIVO data");
  EXPECT_EQ(RelChave::QuebrarMotivos("Sem motivo"), "Sem motivo");
}

TEST(RelOcorrenciaChaveIdentificacao, TheKeyMaskFollowsItsLength) {
  EXPECT_EQ(RelChave::FormatarChave(" 1234567890123456789012 "), "1-23456789012-34567890-12");
  EXPECT_EQ(RelChave::FormatarChave("12345678901234567890123"), "12-34567890123-45678901-23");
  EXPECT_EQ(RelChave::FormatarChave("12345"), "12-345");
  EXPECT_EQ(RelChave::FormatarChave(""), "");
}
