#include "domain/Responsavel.h"

#include <chrono>

#include "base/Texto.h"
#include "domain/TransacaoNegocio.h"
#include "persistence/IbxUtils.h"
#include "persistence/Utilitarios.h"

namespace tuvo {

using U = TUtilitarios;

TResponsavel::TResponsavel(TIbxUtils& sessao) : TEstabelecimento(sessao) { TResponsavel::Inicializar(); }

void TResponsavel::Inicializar() {
  TEstabelecimento::Inicializar();
  CodigoErro.clear();
}

void TResponsavel::CarregarCampos() {
  TEstabelecimento::CarregarCampos();
  Contato = Campo("NO_CONTATO").AsString();
  Email = Campo("CO_ENDERECO_VIRTUAL_CONTATO").AsString();
}

bool TResponsavel::ValidarContato() {
  CodigoErro.clear();
  if (!U::NomeValido(Contato) || !U::SoLetras(Contato)) {
    CodigoErro = "0097";
    return false;
  }
  Contato = texto::Aparar(Contato);
  if (!TEndereco::SemSequenciaTripla(Contato) || !U::SemEspacoDuplo(Contato)) CodigoErro = "0177";
  return CodigoErro.empty();
}

bool TResponsavel::CarregarResponsavel() {
  CodigoErro.clear();
  return CarregarSQL(SelectCompleto("WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
}

void TResponsavel::Executar(const std::string& sql) { Sessao().ExecutarSQL(sql); }

bool TResponsavel::AtualizarAbertura(int tipo, int64_t inscricao) {
  // A row that already names the key is not written: another copy of the
  // program writing the same opening does not wait for this one.
  return ProtegerBanco([&] {
    Executar("UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
             ", NU_INSCRICAO           = " + std::to_string(inscricao) + " WHERE NU_TIPO_INSO_EMPRA IS DISTINCT FROM " +
             std::to_string(tipo) + " OR NU_INSCRICAO IS DISTINCT FROM " + std::to_string(inscricao));
  });
}

bool TResponsavel::ExcluirEmpresa(int tipo, int64_t inscricao) {
  return ProtegerBanco([&] {
    Executar("DELETE FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
             " AND   NU_INSCRICAO       = " + std::to_string(inscricao));
  });
}

bool TResponsavel::MudarEstado(int tipo, int64_t inscricao, const std::string& novo, const std::string& atual) {
  return ProtegerBanco([&] {
    Executar("UPDATE  ZQMTBG02_EMPRESA   SET IC_ESTADO_EMPRESA = " + U::SQLTexto(novo) +
             " WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) + " AND   IC_ESTADO_EMPRESA  = " +
             U::SQLTexto(atual) + " AND   NU_INSCRICAO       = " + std::to_string(inscricao));
  });
}

bool TResponsavel::IncluirResponsavel() {
  TEndereco& e = Endereco();
  return ProtegerBanco(
      [&] {
        Executar(
            "INSERT INTO ZQMTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, DE_LOGRADOURO, "
            "NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, "
            "IC_ESTADO_EMPRESA) VALUES (" +
            std::to_string(TipoInscricao) + ", " + std::to_string(InscricaoNumero()) + ", " + SQLUF() + ", " +
            U::SQLTexto(RazaoSocial) + ", " + U::SQLTexto(e.Logradouro) + ", " + U::SQLTexto(e.Bairro) + ", " +
            SQLCEP() + ", " + U::SQLTexto(e.Localidade) + ", " + SQLDDD() + ", " + SQLTelefone() + ", " +
            U::SQLTexto(Contato) + ", " + U::SQLTexto(Email) + ", 'R')");
      },
      FalhaBanco::Relancar);
}

std::vector<std::pair<std::string, std::string>> TResponsavel::Colunas() {
  TEndereco& e = Endereco();
  return {{"SG_UF", SQLUF()},
          {"NO_RAZAO_SOCIAL", U::SQLTexto(RazaoSocial)},
          {"DE_LOGRADOURO", U::SQLTexto(e.Logradouro)},
          {"NO_BAIRRO", U::SQLTexto(e.Bairro)},
          {"NU_CEP", SQLCEP()},
          {"NO_LOCALIDADE", U::SQLTexto(e.Localidade)},
          {"NU_DDD", SQLDDD()},
          {"NU_TELEFONE", SQLTelefone()},
          {"NO_CONTATO", U::SQLTexto(Contato)},
          {"CO_ENDERECO_VIRTUAL_CONTATO", U::SQLTexto(Email)}};
}

std::string TResponsavel::CondicaoChave() const {
  return " WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(TipoInscricao) +
         " AND   NU_INSCRICAO       = " + std::to_string(InscricaoNumero());
}

bool TResponsavel::Inalterado() {
  std::string sql = "SELECT 1 FROM ZQMTBG02_EMPRESA" + CondicaoChave();
  for (const auto& [coluna, valor] : Colunas()) sql += " AND " + coluna + " IS NOT DISTINCT FROM " + valor;
  return !Sessao().AbrirConsulta(sql)->Vazio();
}

bool TResponsavel::AlterarResponsavel() {
  return ProtegerBanco([&] {
    // Written only when it changes: two copies of the program loading files of
    // the same responsible do not wait for each other on its row.
    if (Inalterado()) return;
    std::string sql = "UPDATE ZQMTBG02_EMPRESA SET ";
    bool primeira = true;
    for (const auto& [coluna, valor] : Colunas()) {
      sql += (primeira ? "" : ", ") + coluna + " = " + valor;
      primeira = false;
    }
    Executar(sql + CondicaoChave());
  });
}

bool TResponsavel::Gravar() {
  CodigoErro.clear();
  const int tipo = TipoInscricao;
  const int64_t inscricao = InscricaoNumero();
  const auto limite = std::chrono::steady_clock::now() + Sessao().EsperaMaxima;
  for (int vez = 1;; ++vez) {
    const uint64_t marca = Sessao().ContadorComandos();
    bool ok = false;
    try {
      ok = GravarUmaVez(tipo, inscricao);
    } catch (const EBancoDados&) {
      CodigoErro = CodigoErroBanco;
    }
    if (ok) break;
    // Another copy of the program saved a responsible first (the database keeps
    // one): the unit was undone; read what that copy left and save over it.
    if (CodigoErro != CodigoErroBanco || vez >= 3 || !Sessao().ConcorrenciaDesde(marca) ||
        std::chrono::steady_clock::now() >= limite)
      return false;
    CodigoErro.clear();
  }
  // The state this object's row has now.
  auto r = Sessao().AbrirConsulta("SELECT IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " +
                                  std::to_string(tipo) + " AND NU_INSCRICAO = " + std::to_string(inscricao));
  if (!r->Vazio()) Estado = texto::Aparar(r->Campo("IC_ESTADO_EMPRESA").AsString());
  return true;
}

bool TResponsavel::GravarUmaVez(int tipo, int64_t inscricao) {
  TTransacaoNegocio transacao(Sessao());

  // P: the responsible party as stored now.
  int tipoAnterior = 0;
  int64_t inscricaoAnterior = 0;
  std::string estadoAnterior;
  auto p = Sessao().AbrirConsulta(
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA "
      "WHERE IC_ESTADO_EMPRESA IN ('R', 'A')");
  if (!p->Vazio()) {
    tipoAnterior = p->Campo("NU_TIPO_INSO_EMPRA").AsInteger();
    inscricaoAnterior = p->Campo("NU_INSCRICAO").AsInt64();
    estadoAnterior = texto::Aparar(p->Campo("IC_ESTADO_EMPRESA").AsString());
  }
  const bool mesmo = !estadoAnterior.empty() && tipoAnterior == tipo && inscricaoAnterior == inscricao;

  // Leaves the former responsible party as an employer, or deletes its row
  // when it was the responsible party only; first, so that the database never
  // holds two responsibles.
  auto liberarAnterior = [&] {
    if (estadoAnterior.empty() || mesmo) return true;
    if (estadoAnterior == "R") return ExcluirEmpresa(tipoAnterior, inscricaoAnterior);
    return MudarEstado(tipoAnterior, inscricaoAnterior, "E", estadoAnterior);
  };

  auto existe = Sessao().AbrirConsulta(
      "SELECT NU_TIPO_INSO_EMPRA FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
      " AND   NU_INSCRICAO       = " + std::to_string(inscricao));
  bool ok;
  if (existe->Vazio()) {
    ok = liberarAnterior() && IncluirResponsavel() && AtualizarAbertura(tipo, inscricao);
  } else {
    ok = true;
    if (!mesmo) ok = liberarAnterior() && MudarEstado(tipo, inscricao, "A", "E") && AtualizarAbertura(tipo, inscricao);
    ok = ok && AlterarResponsavel();
  }
  if (!ok) return false;  // the unit is undone on the way out
  transacao.Confirmar();
  return true;
}

bool TResponsavel::GravarAbertura() {
  CodigoErro.clear();
  const std::string data = U::SQLData(DataPagamento, true);
  const std::string tipo = std::to_string(TipoInscricao), inscricao = std::to_string(InscricaoNumero());
  // The database keeps one row: another copy of the program that inserted it
  // first makes the insert fail once that copy commits, and the row it left is
  // then updated. An unchanged row is not written.
  const auto limite = std::chrono::steady_clock::now() + Sessao().EsperaMaxima;
  for (int vez = 1;; ++vez) {
    try {
      auto r = Sessao().AbrirConsulta("SELECT COUNT(*) AS LINHAS, COUNT(CASE WHEN DT_PAGAMENTO IS NOT DISTINCT FROM " +
                                      data + " AND NU_TIPO_INSO_EMPRA = " + tipo + " AND NU_INSCRICAO = " + inscricao +
                                      " THEN 1 END) AS IGUAIS FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
      const int64_t iguais = r->Campo("IGUAIS").AsInt64();
      const int64_t linhas = r->Campo("LINHAS").AsInt64();
      if (iguais > 0) return true;
      if (linhas > 0) {
        if (Sessao().ExecutarSQL("UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = " + data +
                                 ", NU_TIPO_INSO_EMPRA = " + tipo + ", NU_INSCRICAO = " + inscricao) > 0)
          return true;
        // Deleted meanwhile by another copy's closing: insert it.
      }
      Executar("INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (" +
               tipo + ", " + inscricao + ", " + data + ")");
      return true;
    } catch (const EBancoDados& e) {
      if (!e.ChaveRepetida() || vez >= 5 || std::chrono::steady_clock::now() >= limite) {
        CodigoErro = CodigoErroBanco;
        return false;
      }
    }
  }
}

}  // namespace tuvo
