// The thumbnails' own thread: a worker of the page (see miniaturas_no_trabalhador.ts).

import { atender, motor_fora_da_pagina, type Escopo } from "./miniaturas_no_trabalhador";

atender(self as unknown as Escopo, motor_fora_da_pagina());
