#include "domain/Responsavel.h"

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
  return ProtegerBanco([&] {
    Executar("UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
             ", NU_INSCRICAO           = " + std::to_string(inscricao));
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

bool TResponsavel::AlterarResponsavel() {
  TEndereco& e = Endereco();
  return ProtegerBanco([&] {
    Executar("UPDATE ZQMTBG02_EMPRESA SET   NU_TIPO_INSO_EMPRA          = " + std::to_string(TipoInscricao) +
             ", NU_INSCRICAO = " + std::to_string(InscricaoNumero()) + ", SG_UF = " + SQLUF() +
             ", NO_RAZAO_SOCIAL = " + U::SQLTexto(RazaoSocial) + ", DE_LOGRADOURO = " + U::SQLTexto(e.Logradouro) +
             ", NO_BAIRRO = " + U::SQLTexto(e.Bairro) + ", NU_CEP = " + SQLCEP() + ", NO_LOCALIDADE = " +
             U::SQLTexto(e.Localidade) + ", NU_DDD = " + SQLDDD() + ", NU_TELEFONE = " + SQLTelefone() +
             ", NO_CONTATO = " + U::SQLTexto(Contato) + ", CO_ENDERECO_VIRTUAL_CONTATO = " + U::SQLTexto(Email) +
             " WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(TipoInscricao) +
             " AND   NU_INSCRICAO       = " + std::to_string(InscricaoNumero()));
  });
}

bool TResponsavel::Gravar() {
  CodigoErro.clear();
  const int tipo = TipoInscricao;
  const int64_t inscricao = InscricaoNumero();
  try {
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

    // Leaves the former responsible party as an employer, or deletes its row
    // when it was the responsible party only.
    auto liberarAnterior = [&] {
      if (estadoAnterior == "R") return ExcluirEmpresa(tipoAnterior, inscricaoAnterior);
      if (estadoAnterior.empty()) return true;
      return MudarEstado(tipoAnterior, inscricaoAnterior, "E", estadoAnterior);
    };

    auto existe = Sessao().AbrirConsulta(
        "SELECT NU_TIPO_INSO_EMPRA FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " + std::to_string(tipo) +
        " AND   NU_INSCRICAO       = " + std::to_string(inscricao));
    bool ok;
    if (existe->Vazio()) {
      ok = IncluirResponsavel() && AtualizarAbertura(tipo, inscricao) && liberarAnterior();
    } else {
      ok = true;
      if (inscricao != inscricaoAnterior)
        ok = AtualizarAbertura(tipo, inscricao) && liberarAnterior() && MudarEstado(tipo, inscricao, "A", "E");
      ok = ok && AlterarResponsavel();
    }
    if (!ok) return false;  // the unit is undone on the way out
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    CodigoErro = CodigoErroBanco;
    return false;
  }
  // The state this object's row has now.
  auto r = Sessao().AbrirConsulta("SELECT IC_ESTADO_EMPRESA FROM ZQMTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = " +
                                  std::to_string(tipo) + " AND NU_INSCRICAO = " + std::to_string(inscricao));
  if (!r->Vazio()) Estado = texto::Aparar(r->Campo("IC_ESTADO_EMPRESA").AsString());
  return true;
}

bool TResponsavel::GravarAbertura() {
  CodigoErro.clear();
  return ProtegerBanco([&] {
    auto r = Sessao().AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA FROM ZQMTBG01_ABERTURA_RECOLHIMENTO");
    if (r->Vazio())
      Executar("INSERT INTO ZQMTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (" +
               std::to_string(TipoInscricao) + ", " + std::to_string(InscricaoNumero()) + ", " +
               U::SQLData(DataPagamento, true) + ")");
    else
      Executar("UPDATE ZQMTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = " + U::SQLData(DataPagamento, true) +
               ", NU_TIPO_INSO_EMPRA = " + std::to_string(TipoInscricao) +
               ", NU_INSCRICAO = " + std::to_string(InscricaoNumero()));
  });
}

}  // namespace tuvo
