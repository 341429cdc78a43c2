import { render } from "preact";
import "./estilo/fontes.css";
import "./estilo/app.css";
import { Aplicativo } from "./quadro/Aplicativo";

render(<Aplicativo />, document.getElementById("root")!);
