/*
 * Helpers the data-entry flows use to check a form and report on it. Rules are closures that run
 * their check only when called; AplicarRegras runs them in order, turns the first failure's code
 * into the screen code with CodigoTela, shows it and returns a refusal pointing to the field.
 * Confirmar and FalhaBanco give the shared question and database-failure answers, each routed
 * through the utilities object the caller passes.
 */
#include "flows/RegrasFormulario.h"

#include "persistence/Negocio.h"
#include "persistence/Utilitarios.h"
#include "ui/Mensageiro.h"

namespace tuvo {

// "12.345-6" with n 5 keeps "123456" then cuts it to "12345"; "12a" yields "X" as soon as the 'a'
// is met.
std::string DigitosCampo(const std::string& texto, size_t n) {
  std::string d;
  for (char c : texto) {
    if (c >= '0' && c <= '9')
      d += c;
    else if (c != '.' && c != '/' && c != '-' && c != ' ')
      return "X";
  }
  return d.size() > n ? d.substr(0, n) : d;
}

TRegraFormulario Regra(std::function<bool()> valida, const TNegocio& entidade, std::string campo, int pagina) {
  // The entity is captured by reference and its CodigoErro read only after the check fails, so the
  // code is the one the check just set; the entity must outlive the rule.
  return [valida = std::move(valida), &entidade, campo = std::move(campo), pagina]() -> std::optional<TFalhaRegra> {
    if (valida()) return std::nullopt;
    return TFalhaRegra{entidade.CodigoErro, campo, pagina, {}};
  };
}

TRegraFormulario Regra(std::function<bool()> valida, std::string codigo, std::string campo, int pagina) {
  return [valida = std::move(valida), codigo = std::move(codigo), campo = std::move(campo),
          pagina]() -> std::optional<TFalhaRegra> {
    if (valida()) return std::nullopt;
    return TFalhaRegra{codigo, campo, pagina, {}};
  };
}

std::string CodigoTela(const std::string& prefixo, const std::string& codigo) {
  // A code of six or more characters already carries its prefix and passes untouched.
  if (codigo.size() >= 6) return codigo;
  // Prefix "40" with "144" gives "40" + "0144", that is "400144".
  return prefixo + TUtilitarios::CompletarZeros(codigo, 4);
}

TResultadoFormulario AplicarRegras(std::span<const TRegraFormulario> regras, const std::string& prefixo,
                                   TUtilitarios utilitarios,
                                   const std::function<std::string(const std::string&)>& rotulo) {
  for (const auto& regra : regras) {
    const auto falha = regra();
    // Passing rules are skipped; the loop stops at the first failure, so later rules never run and
    // their checks have no effect.
    if (!falha) continue;
    const std::string codigo = CodigoTela(prefixo, falha->codigo);
    // The field the rule refused, named, so the user need not guess it.
    const std::string nome = rotulo && !falha->campo.empty() ? rotulo(falha->campo) : std::string();
    // With no caption the text stays empty and the catalogue's own text is shown; otherwise the
    // finished message is composed first so the caption can follow it.
    const std::string texto =
        nome.empty() ? std::string()
                     : utilitarios.MontarMensagem(codigo, ui::TipoMensagem::Erro, {}, falha->parametros).first +
                           "\nCampo: " + nome;
    utilitarios.ExibirMensagem(codigo, ui::TipoMensagem::Erro, 0, texto, ui::BotaoSim, falha->parametros, ui::BotoesOK);
    return TResultadoFormulario::Recusa(codigo, falha->campo, falha->pagina);
  }
  // A default result when every rule passed.
  return {};
}

bool Confirmar(TUtilitarios& utilitarios, const std::string& codigo, int botaoPadrao) {
  // Any answer other than Yes, including closing the box, counts as No.
  return utilitarios.ExibirMensagem(codigo, ui::TipoMensagem::Confirmacao, 0, {}, botaoPadrao, {}, ui::BotoesSimNao) ==
         ui::ResultadoSim;
}

TResultadoFormulario FalhaBanco(TUtilitarios& utilitarios, const std::string& prefixo) {
  // A statement refused because another copy of the program holds or changed
  // the same rows: nothing is wrong with the database, the operation can be
  // repeated.
  if (utilitarios.FalhaPorConcorrencia()) {
    const std::string codigo = CodigoTela(prefixo, CodigoErroConcorrencia);
    utilitarios.RegistrarConcorrencia();
    utilitarios.ExibirMensagemSimples(codigo, ui::TipoMensagem::Erro);
    return {DesfechoFormulario::Concorrencia, codigo, {}, 0, {}};
  }
  const std::string codigo = CodigoTela(prefixo, CodigoErroBanco);
  utilitarios.ExibirMensagemSimples(codigo, ui::TipoMensagem::Erro);
  return {DesfechoFormulario::FalhaBanco, codigo, {}, 0, {}};
}

}  // namespace tuvo
