### Amostra da sintaxe que o formatador aceita, conferida com o @fluent/bundle
### em vários idiomas.

## Textos

simples = Texto simples
espacos-no-fim = Texto com espaços no fim   
bloco =
    Primeira linha
    Segunda linha
   
      Depois de uma linha em branco, com recuo a mais
    Fim
misto = Começa na linha
    e continua embaixo
        com recuo extra
placeable-em-bloco =
    Antes
{ $detalhe }
    depois
literais = { "aspas \" barra \\ é \u00e9 emoji \U01F600" } e { "{" }{ "}" }
numeros = { 0 } { 7 } { 1.50 } { 0.125 } { 999 } { 3.14159 } { 2.0005 }
vazio-entre = a{ "" }b
em-chaves = { { $detalhe } } e {
      $aparelho
  }

## Variáveis e referências

variaveis = { $detalhe } / { $aparelho } / { $n }
referencia = Ref: { simples } e { variaveis }
ref-inexistente = { nao-existe } e { $nao-passada }
ref-ciclica = x { ref-ciclica }
ref-mutua-a = a { ref-mutua-b }
ref-mutua-b = b { ref-mutua-a }

## Seleções

# Com chaves numéricas e todas as categorias do CLDR.
plural =
    { $n ->
        [0] nenhum
        [one] um item ({ $n })
        [two] dois ({ $n })
        [few] poucos ({ $n })
        [many] muitos ({ $n })
       *[other] { $n } itens
    }
plural-multilinha =
    { $n ->
        [one]
            Uma linha
            e outra
       *[other]
            { $n } linhas
              recuadas
    }
texto-seletor = { $sel ->
    [a] escolheu a
    [b] escolheu b
    [one] o texto one não é categoria
   *[outro] outro: { $sel }
}
aninhada = { $sel ->
    [a] { $n ->
            [one] a e um
           *[other] a e { $n }
        }
   *[outro] fora
}
literal-seletor = { 1 ->
    [one] um
   *[other] outro
}
numero-exato = { 2.0 ->
    [2] dois exato
   *[other] outro
}
depois-da-selecao =
    { $n ->
        [one] 1
       *[other] N
    } e depois { $aparelho }
padrao-no-meio = { $n ->
    [one] um
   *[other] outro
    [1] nunca
}
